/*
 * Shows an animated character whose requests run one at a time without blocking the caller. Each
 * public request goes through enqueue into a queue; next starts the front one and arms the
 * single-shot timer step_, whose timeout calls finish, which cleans up and calls next again. The
 * flag busy_ marks a request under way, so the chain needs a running event loop to advance. Agent
 * loads characters from files, owns them by ID and passes their clicks on with that ID.
 */
#include "platform/agent/Agent.h"

#include <QBitmap>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegion>
#include <QTimer>
#include <QWidget>

namespace agent {

namespace {
constexpr char Magic[] = "GC-CHARACTER 1";
constexpr int MoveMs = 300;
constexpr int PlayMs = 900;
constexpr int IdleMs = 300;
constexpr int BounceMs = 150;
constexpr int SpeakMinMs = 1500;
// Speaking time grows with the text but has a floor: 20 characters would give 1200 ms and get
// 1500, while 50 characters get 3000. The two constants meet at 25 characters.
constexpr int SpeakPerCharMs = 60;

// Returned by reference, so the setter assigns straight into the static. Setting an empty folder
// brings back the application's own directory.
QString& characterFolderOverride() {
    static QString folder;
    return folder;
}
} // namespace

QString CharacterFolder() {
    return characterFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath()
                                               : characterFolderOverride();
}

void setCharacterFolder(const QString& folder) {
    characterFolderOverride() = folder;
}

CharacterFile CharacterFile::read(const QString& path) {
    QFile f(path);
    if (!f.exists())
        throw Error("The character file \"" + path + "\" was not found.");
    if (!f.open(QIODevice::ReadOnly))
        throw Error("The character file \"" + path + "\" cannot be read.");
    const QByteArray data = f.readAll();
    const QString invalid = "The file \"" + path + "\" is not a valid character file.";

    // Header lines up to the first empty line; the picture follows it.
    const qsizetype end = data.indexOf("\n\n");
    if (end < 0)
        throw Error(invalid);
    const QStringList lines = QString::fromUtf8(data.left(end)).split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String(Magic))
        throw Error(invalid);
    CharacterFile file;
    // Only the first colon splits a line, so "Name: A: B" yields "A: B". Lines with other keys are
    // ignored, and a repeated Name replaces the earlier one.
    for (const QString& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare("Name", Qt::CaseInsensitive) == 0)
            file.Name = line.mid(colon + 1).trimmed();
    }
    if (file.Name.isEmpty())
        throw Error(invalid);
    // Skips the two line feeds found above. Only the first pair counts, so the same bytes inside
    // the picture do no harm.
    if (!file.Picture.loadFromData(data.mid(end + 2), "PNG"))
        throw Error(invalid);
    return file;
}

// Writes what read expects. The name goes in as given, so it must be non-blank and free of line
// breaks for read to return it.
QByteArray CharacterFile::encode(const QString& name, const QImage& picture) {
    QByteArray out = QByteArray(Magic) + "\nName: " + name.toUtf8() + "\n\n";
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    return out + png;
}

// The picture with the speech balloon to its right; a click anywhere on it is a click on the character.
class CharacterWindow : public QWidget {
  public:
    CharacterWindow(Character& owner, const QImage& picture)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), owner_(owner) {
        // Keeps the keyboard focus in the window the user is working in when the character
        // appears.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowTitle(owner.Name());
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        picture_ = new QLabel(this);
        picture_->setPixmap(QPixmap::fromImage(picture));
        shapeOf_ = QBitmap::fromImage(picture.createAlphaMask());
        picture_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        layout->addWidget(picture_, 0, Qt::AlignTop);
        balloon_ = new QLabel(this);
        balloon_->setWordWrap(true);
        balloon_->setMaximumWidth(220);
        balloon_->setStyleSheet("QLabel { background: #ffffe1; color: black; border: 1px solid black;"
                                " border-radius: 8px; padding: 6px; }");
        balloon_->hide();
        layout->addWidget(balloon_, 0, Qt::AlignTop);
    }

    QLabel* picture_ = nullptr;
    QLabel* balloon_ = nullptr;

    // The two margins add up to 6 in either state, so the label's size hint stays equal and only
    // the picture shifts by 6 pixels.
    void setBounce(bool up) {
        picture_->setContentsMargins(0, up ? 0 : 6, 0, up ? 6 : 0);
        updateShape();
    }
    void setBalloon(const QString& text) {
        balloon_->setText(text);
        balloon_->setVisible(!text.isEmpty());
        adjustSize();
        updateShape();
    }
    // Only the figure and the balloon are seen; the rest of the window lets the desktop through. A mask
    // works without a compositing window manager, where a translucent window would show black.
    void updateShape() {
        // Applies pending layout changes now; the mask below would otherwise be cut from old
        // positions.
        layout()->activate();
        const QRect r = picture_->contentsRect();
        // The picture is aligned top left, so its offset is the label's position plus the margin:
        // with the picture down, the shape moves 6 pixels lower.
        QRegion shape = QRegion(shapeOf_).translated(picture_->pos() + r.topLeft());
        // isHidden looks at the balloon's own state. isVisible would also be false while the whole
        // window is hidden, and a balloon set then would be missing from the mask.
        if (!balloon_->isHidden())
            shape += QRegion(balloon_->geometry());
        setMask(shape);
    }

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Stays 0 for any other button, and the click is still reported. Modifiers are added as
        // bits, so Ctrl with Alt gives 6.
        int button = 0;
        if (e->button() == Qt::LeftButton)
            button = 1;
        else if (e->button() == Qt::RightButton)
            button = 2;
        else if (e->button() == Qt::MiddleButton)
            button = 4;
        int shift = 0;
        if (e->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (e->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (e->modifiers() & Qt::AltModifier)
            shift |= 4;
        const QPoint p = e->globalPosition().toPoint();
        emit owner_.clicked(button, shift, p.x(), p.y());
    }

  private:
    Character& owner_;
    QBitmap shapeOf_;
};

Character::Character(QString id, CharacterFile file) : id_(std::move(id)), name_(file.Name) {
    // The window reads Name() while it is being built, so name_ must already be set, as the
    // initialiser list ensures.
    window_ = std::make_unique<CharacterWindow>(*this, file.Picture);
    window_->setBalloon({});
    step_ = new QTimer(this);
    step_->setSingleShot(true);
    connect(step_, &QTimer::timeout, this, &Character::finish);
    bounce_ = new QTimer(this);
    connect(bounce_, &QTimer::timeout, this, [this] {
        bounceUp_ = !bounceUp_;
        window_->setBounce(bounceUp_);
    });
}

// Defined here because CharacterWindow is only declared in the header, and unique_ptr needs the
// complete type to delete it.
Character::~Character() = default;

QWidget* Character::window() const {
    return window_.get();
}

void Character::Show() {
    enqueue({Kind::Show, {}, {}});
}
void Character::Hide() {
    enqueue({Kind::Hide, {}, {}});
}
void Character::MoveTo(int x, int y) {
    enqueue({Kind::Move, {}, QPoint(x, y)});
}
void Character::Play(const QString& animation) {
    enqueue({Kind::Play, animation, {}});
}
void Character::Speak(const QString& text) {
    enqueue({Kind::Speak, text, {}});
}

void Character::Stop() {
    if (busy_) {
        // Halts the timer first, so that no late timeout calls finish a second time for this
        // request.
        step_->stop();
        finish();
    }
}

void Character::StopAll() {
    // Cleared before Stop, because finish would otherwise start the next queued request.
    queue_.clear();
    Stop();
}

bool Character::BalloonVisible() const {
    return window_->balloon_->isVisible();
}
void Character::setBalloonVisible(bool visible) {
    // Ends the balloon but not the Speak request, whose time runs on. Passing true changes
    // nothing; a balloon comes up through Speak.
    if (!visible)
        window_->setBalloon({});
}

bool Character::Visible() const {
    return window_->isVisible();
}
QPoint Character::Position() const {
    return window_->pos();
}
QString Character::BalloonText() const {
    return BalloonVisible() ? window_->balloon_->text() : QString();
}

void Character::enqueue(Request r) {
    queue_.push_back(std::move(r));
    if (!busy_)
        next();
}

// Starts the next queued request; each one ends through step_, so the queue never blocks the caller.
void Character::next() {
    if (queue_.empty())
        return;
    Request r = std::move(queue_.front());
    queue_.pop_front();
    // Set before the request is carried out, so anything queued meanwhile waits its turn.
    busy_ = true;
    int ms = 0;
    switch (r.kind) {
    case Kind::Show:
        window_->show();
        break;
    case Kind::Hide:
        window_->setBalloon({});
        window_->hide();
        break;
    case Kind::Move:
        window_->move(r.point);
        ms = MoveMs;
        break;
    case Kind::Play: {
        // Not reset when the request ends, so CurrentAnimation keeps naming the last one played.
        animation_ = r.text;
        if (r.text.startsWith("idle", Qt::CaseInsensitive)) {
            ms = IdleMs;
            break;
        }
        // Any other animation: the picture hops until the request ends.
        ms = PlayMs;
        bounceUp_ = false;
        bounce_->start(BounceMs);
        break;
    }
    case Kind::Speak:
        // With the balloon bit off nothing is shown, yet the request still takes its full time.
        if (balloonStyle_ & 1)
            window_->setBalloon(r.text);
        ms = std::max<int>(SpeakMinMs, SpeakPerCharMs * static_cast<int>(r.text.size()));
        break;
    }
    speaking_ = r.kind == Kind::Speak;
    // Show and Hide arrive here with 0 ms and still end from the event loop, so next never runs on
    // through the queue within one call.
    step_->start(ms);
}

void Character::finish() {
    // All cleanup comes before next(), which may start another Speak or hop at once; done later,
    // it would wipe out the new request's state.
    if (speaking_)
        window_->setBalloon({});
    speaking_ = false;
    bounce_->stop();
    window_->setBounce(false);
    busy_ = false;
    next();
}

Agent::Agent(QObject* parent) : QObject(parent) {}
Agent::~Agent() = default;

Character& Agent::Load(const QString& characterID, const QString& path) {
    // A file that fails to load throws here, before the map is touched, so a character already
    // held under this ID survives.
    auto character = std::make_unique<Character>(characterID, CharacterFile::read(path));
    connect(character.get(), &Character::clicked, this,
            [this, characterID](int button, int shift, int x, int y) {
                emit Click(characterID, button, shift, x, y);
            });
    Character& ref = *character;
    // Loading an ID again destroys the earlier character with its window and queue, and references
    // to it become invalid. Otherwise the reference returned stays good as the map grows, since
    // the map holds pointers.
    characters_[characterID] = std::move(character);
    return ref;
}

Character* Agent::Characters(const QString& characterID) const {
    auto it = characters_.find(characterID);
    return it == characters_.end() ? nullptr : it->second.get();
}

} // namespace agent
