// The RTF writer: a font and a colour table, then every paragraph with its properties, its text in runs
// that restate their whole character format whenever it changes.
#include "platform/rtf/CodePage.h"
#include "platform/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <cmath>
#include <map>

namespace rtf {

namespace {

QString familyOf(const QTextCharFormat& f, const QTextDocument& doc) {
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        return families.front();
    return doc.defaultFont().family();
}

double pointSizeOf(const QTextCharFormat& f, const QTextDocument& doc) {
    if (f.fontPointSize() > 0)
        return f.fontPointSize();
    const double d = doc.defaultFont().pointSizeF();
    return d > 0 ? d : 12;
}

class Writer {
  public:
    explicit Writer(const QTextDocument& doc) : doc_(doc) {}
    QByteArray write();

  private:
    int fontIndex(const QString& family);
    int colorIndex(const QTextCharFormat& f);
    QByteArray charSpec(const QTextCharFormat& f);
    void paragraph(const QTextBlock& block);
    void text(const QString& s, QByteArray& out) const;
    void word(const char* w, long long n) {
        body_ += w;
        body_ += QByteArray::number(n);
    }

    const QTextDocument& doc_;
    QStringList fonts_;
    std::map<QString, int> fontIndexes_;
    QList<QRgb> colors_;
    std::map<QRgb, int> colorIndexes_;
    QByteArray body_;
    QByteArray lastSpec_;
};

int Writer::fontIndex(const QString& family) {
    const auto [it, added] = fontIndexes_.try_emplace(family, static_cast<int>(fonts_.size()));
    if (added)
        fonts_ << family;
    return it->second;
}

// 0 is the text's own colour; the table's entries count from 1.
int Writer::colorIndex(const QTextCharFormat& f) {
    if (f.foreground().style() == Qt::NoBrush)
        return 0;
    const QRgb rgb = f.foreground().color().rgb();
    const auto [it, added] = colorIndexes_.try_emplace(rgb, static_cast<int>(colors_.size()) + 1);
    if (added)
        colors_ << rgb;
    return it->second;
}

// The whole character format, from \plain on.
QByteArray Writer::charSpec(const QTextCharFormat& f) {
    const double pt = pointSizeOf(f, doc_);
    const int halfPoints = std::max(1, static_cast<int>(std::lround(pt * 2)));
    QByteArray s = "\\plain\\f" + QByteArray::number(fontIndex(familyOf(f, doc_))) + "\\fs" +
                   QByteArray::number(halfPoints);
    if (f.fontWeight() > QFont::Medium)
        s += "\\b";
    if (f.fontItalic())
        s += "\\i";
    if (f.fontUnderline())
        s += "\\ul";
    if (f.fontStrikeOut())
        s += "\\strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        s += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        s += "\\sub";
    if (const long raise = std::lround(f.baselineOffset() * halfPoints / 100.0); raise > 0)
        s += "\\up" + QByteArray::number(raise);
    else if (raise < 0)
        s += "\\dn" + QByteArray::number(-raise);
    if (const int c = colorIndex(f); c > 0)
        s += "\\cf" + QByteArray::number(c);
    return s;
}

void Writer::text(const QString& s, QByteArray& out) const {
    for (const QChar qc : s) {
        const char16_t c = qc.unicode();
        switch (c) {
        case '\\':
            out += "\\\\";
            continue;
        case '{':
            out += "\\{";
            continue;
        case '}':
            out += "\\}";
            continue;
        case '\t':
            out += "\\tab ";
            continue;
        case 0x2028:
            out += "\\line ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0x00AD:
            out += "\\-";
            continue;
        case 0x2011:
            out += "\\_";
            continue;
        case 0xFFFC: // an object the document holds in the text: not written
        case 0x2029:
            continue;
        default:
            break;
        }
        if (c < 0x20)
            continue;
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        if (const int b = codepage::ansiByte(c); b >= 0) {
            static const char hex[] = "0123456789abcdef";
            out += "\\'";
            out += hex[b >> 4];
            out += hex[b & 15];
            continue;
        }
        // Beyond the code page: the character's UTF-16 unit as a signed number, then a question mark for
        // readers that do not know \u, escaped, as some readers take a bare one for part of the word.
        out += "\\u" + QByteArray::number(static_cast<short>(c)) + "\\'3f";
    }
}

void Writer::paragraph(const QTextBlock& block) {
    const QTextBlockFormat bf = block.blockFormat();
    body_ += "\\pard";
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        body_ += "\\qc";
    else if (a & Qt::AlignJustify)
        body_ += "\\qj";
    else if (a & Qt::AlignRight)
        body_ += "\\qr";
    else
        body_ += "\\ql";
    const bool bullet = isBullet(block);
    long left = std::lround(bf.leftMargin() * 15);
    long first = std::lround(bf.textIndent() * 15);
    if (bullet) {
        left += std::lround(block.textList()->format().indent() * doc_.indentWidth() * 15);
        first = -std::min(360L, left);
    }
    if (left != 0)
        word("\\li", left);
    if (const long right = std::lround(bf.rightMargin() * 15); right != 0)
        word("\\ri", right);
    if (first != 0)
        word("\\fi", first);
    if (bullet) {
        // The bullet as text for readers that do not know the list form, then the form itself.
        const QByteArray symbol = QByteArray::number(fontIndex(QStringLiteral("Symbol")));
        body_ += "{\\pntext\\f" + symbol + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + symbol +
                 "\\pnindent0{\\pntxtb\\'b7}}";
    } else {
        body_ += ' ';
    }
    bool any = false;
    QByteArray written;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.charFormat().isImageFormat())
            continue;
        // A run of nothing but characters that are not written states no format either: the document read
        // back has no such run, and would be written without it.
        written.clear();
        text(fragment.text(), written);
        if (written.isEmpty())
            continue;
        QByteArray spec = charSpec(fragment.charFormat());
        if (spec != lastSpec_) {
            body_ += spec;
            body_ += ' ';
            lastSpec_ = std::move(spec);
        }
        body_ += written;
        any = true;
    }
    if (!any) {
        // An empty paragraph keeps the size of its line.
        QByteArray spec = charSpec(block.charFormat());
        if (spec != lastSpec_) {
            body_ += spec;
            lastSpec_ = std::move(spec);
        }
    }
    body_ += "\\par\r\n";
}

QByteArray Writer::write() {
    fontIndex(familyOf(QTextCharFormat(), doc_)); // \f0, the default font
    bool bullets = false;
    for (QTextBlock b = doc_.begin(); b.isValid() && !bullets; b = b.next())
        bullets = isBullet(b);
    if (bullets)
        fontIndex(QStringLiteral("Symbol"));
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next())
        paragraph(b);

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) +
               (fonts_[i] == QLatin1String("Symbol") && bullets ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset0 ");
        // A bare ';' would end the name: one within it is escaped.
        const QStringList parts = fonts_[i].split(';');
        for (qsizetype k = 0; k < parts.size(); ++k) {
            if (k > 0)
                out += "\\'3b";
            text(parts[k], out);
        }
        out += ";}";
    }
    out += "}";
    if (!colors_.isEmpty()) {
        out += "\r\n{\\colortbl ;";
        for (const QRgb c : colors_)
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) +
                   "\\blue" + QByteArray::number(qBlue(c)) + ';';
        out += "}";
    }
    out += "\r\n\\uc1";
    out += body_;
    out += "}";
    return out;
}

} // namespace

bool isBullet(const QTextBlock& block) {
    const QTextList* list = block.textList();
    if (!list)
        return false;
    const auto style = list->format().style();
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

QByteArray write(const QTextDocument& document) {
    return Writer(document).write();
}

} // namespace rtf
