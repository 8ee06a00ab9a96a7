#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

#include <deque>
#include <map>
#include <memory>
#include <stdexcept>

class QTimer;
class QWidget;

// The announcing character: a picture in a small frameless window that stays on top, with a speech
// balloon. Requests (show, hide, move, play, speak) are queued and carried out one after another, so a
// caller queues a whole announcement and returns at once.
namespace agent {

// A character that cannot be loaded: missing file, unreadable file, not a character file.
class Error : public std::runtime_error {
  public:
    explicit Error(const QString& description)
        : std::runtime_error(description.toStdString()), Description(description) {}
    QString Description;
};

// The folder the program reads its character files from: the program's own folder, unless a test
// points it elsewhere.
QString CharacterFolder();
void setCharacterFolder(const QString& folder);

// Contents of a character file. The file is our own small format: a text header of "Key: value" lines
// that starts with the line "GC-CHARACTER 1" and names the character ("Name: ..."), an empty line, then
// the character's picture as PNG.
struct CharacterFile {
    QString Name;
    QImage Picture;

    static CharacterFile read(const QString& path); // throws agent::Error
    static QByteArray encode(const QString& name, const QImage& picture);
};

class CharacterWindow;

class Character : public QObject {
    Q_OBJECT
  public:
    Character(QString id, CharacterFile file);
    ~Character() override;

    const QString& ID() const { return id_; }
    const QString& Name() const { return name_; }

    // Queued requests.
    void Show();
    void Hide();
    void MoveTo(int x, int y); // screen pixels, top left corner of the character
    void Play(const QString& animation);
    void Speak(const QString& text);

    // Stops the request being carried out; the queued ones follow.
    void Stop();
    // Stops the current request and drops every queued one.
    void StopAll();

    // The speech balloon: style bit 1 turns the balloon on; hiding it takes effect at once.
    int BalloonStyle() const { return balloonStyle_; }
    void setBalloonStyle(int style) { balloonStyle_ = style; }
    bool BalloonVisible() const;
    void setBalloonVisible(bool visible);

    bool Visible() const;
    QPoint Position() const;
    QString BalloonText() const;
    QString CurrentAnimation() const { return animation_; }
    // Requests queued or being carried out.
    std::size_t PendingRequests() const { return queue_.size() + (busy_ ? 1 : 0); }

    // The character's window, for placing and looking at it.
    QWidget* window() const;

  signals:
    void clicked(int button, int shift, int x, int y);

  private:
    enum class Kind { Show, Hide, Move, Play, Speak };
    struct Request {
        Kind kind;
        QString text;
        QPoint point;
    };
    void enqueue(Request r);
    void next();
    void finish();

    QString id_;
    QString name_;
    std::unique_ptr<CharacterWindow> window_;
    QTimer* step_ = nullptr;   // ends the request being carried out
    QTimer* bounce_ = nullptr; // moves the picture while an animation plays
    bool bounceUp_ = false;
    std::deque<Request> queue_;
    bool busy_ = false;
    bool speaking_ = false;
    int balloonStyle_ = 1;
    QString animation_;
};

// The character control of the main window (Agent1): loads characters and reports clicks on them.
class Agent : public QObject {
    Q_OBJECT
  public:
    explicit Agent(QObject* parent = nullptr);
    ~Agent() override;

    // Loads the character file under the given ID, hidden. Throws agent::Error when it cannot be loaded.
    Character& Load(const QString& characterID, const QString& path);
    // The loaded character, or nullptr.
    Character* Characters(const QString& characterID) const;

  signals:
    // A click on a character: its ID, the mouse button (1 left, 2 right, 4 middle), the shift state
    // (1 Shift, 2 Ctrl, 4 Alt) and the screen point.
    void Click(const QString& characterID, int button, int shift, int x, int y);

  private:
    std::map<QString, std::unique_ptr<Character>> characters_;
};

} // namespace agent
