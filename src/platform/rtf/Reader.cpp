// The RTF reader: one pass over the input, a stack of group states, text gathered in runs of one format
// and handed to the document a run at a time.
#include "platform/rtf/CodePage.h"
#include "platform/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {

namespace {

// Where the text of a group goes.
enum class Dest : unsigned char {
    Text,       // the document
    Skip,       // nowhere: a destination the reader does not keep
    FontTable,  // font names
    ColorTable, // the ';' that close colour entries
    ListText,   // a list item's number or bullet, written for readers that do not know the list's form
    ListDef,    // the paragraph's list form (\pn)
};

enum class Valign : unsigned char { None, Super, Sub };

struct CharState {
    int font = -1; // the font's number in the font table; -1 the document's default font
    int halfPoints = 24;
    int color = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    Valign valign = Valign::None;
    int raise = 0; // half-points, negative when lowered
    bool hidden = false; // neither shown nor printed: its characters and breaks are dropped
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0; // twips
    bool bullet = false;
};

struct State {
    CharState ch;
    ParaState para;
    Dest dest = Dest::Text;
    int uc = 1;       // bytes of fallback that follow a \uN
    int listKind = 0; // of a \pn group: 1 bullets, 2 any other list
};

enum class Word {
    Unknown,
    // document
    Ansi, Mac, Pc, Pca, Ansicpg, Deff, Uc, U, Bin,
    // destinations
    FontTbl, ColorTbl, Skipped, Footnote, Pict, Object, ReadThrough, ListText, Pn,
    // tables
    F, FCharset, Cpg, Red, Green, Blue,
    // paragraph
    Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, PnLvlBlt, PnLvlOther, InTbl, Trowd,
    // special characters
    Par, Line, Tab, Cell, Row, Emdash, Endash, Lquote, Rquote, Ldblquote, Rdblquote, Bullet, Emspace,
    Enspace, Qmspace, Zwj, Zwnj, Ltrmark, Rtlmark,
    // character
    Plain, Fs, Cf, B, I, Ul, UlNone, Strike, Super, Sub, NoSuperSub, Up, Dn, V,
};

const std::unordered_map<std::string_view, Word>& words() {
    static const std::unordered_map<std::string_view, Word> table = [] {
        std::unordered_map<std::string_view, Word> t = {
            {"ansi", Word::Ansi}, {"mac", Word::Mac}, {"pc", Word::Pc}, {"pca", Word::Pca},
            {"ansicpg", Word::Ansicpg}, {"deff", Word::Deff}, {"uc", Word::Uc}, {"u", Word::U},
            {"bin", Word::Bin}, {"fonttbl", Word::FontTbl}, {"colortbl", Word::ColorTbl},
            {"footnote", Word::Footnote}, {"pict", Word::Pict}, {"object", Word::Object},
            {"shp", Word::Object}, {"do", Word::Object}, {"shppict", Word::ReadThrough},
            {"field", Word::ReadThrough}, {"fldrslt", Word::ReadThrough}, {"pntext", Word::ListText},
            {"listtext", Word::ListText}, {"pn", Word::Pn}, {"f", Word::F}, {"fcharset", Word::FCharset},
            {"cpg", Word::Cpg}, {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue},
            {"pard", Word::Pard}, {"ql", Word::Ql}, {"qc", Word::Qc}, {"qr", Word::Qr}, {"qj", Word::Qj},
            {"li", Word::Li}, {"lin", Word::Li}, {"ri", Word::Ri}, {"rin", Word::Ri}, {"fi", Word::Fi},
            {"pnlvlblt", Word::PnLvlBlt}, {"pnlvlbody", Word::PnLvlOther}, {"pnlvlcont", Word::PnLvlOther},
            {"pnlvl", Word::PnLvlOther}, {"intbl", Word::InTbl}, {"trowd", Word::Trowd},
            {"par", Word::Par}, {"page", Word::Par}, {"sect", Word::Par}, {"line", Word::Line},
            {"tab", Word::Tab}, {"cell", Word::Cell}, {"nestcell", Word::Cell}, {"row", Word::Row},
            {"nestrow", Word::Row}, {"emdash", Word::Emdash}, {"endash", Word::Endash},
            {"lquote", Word::Lquote}, {"rquote", Word::Rquote}, {"ldblquote", Word::Ldblquote},
            {"rdblquote", Word::Rdblquote}, {"bullet", Word::Bullet}, {"emspace", Word::Emspace},
            {"enspace", Word::Enspace}, {"qmspace", Word::Qmspace}, {"zwj", Word::Zwj},
            {"zwnj", Word::Zwnj}, {"ltrmark", Word::Ltrmark}, {"rtlmark", Word::Rtlmark},
            {"plain", Word::Plain}, {"fs", Word::Fs}, {"cf", Word::Cf}, {"b", Word::B}, {"i", Word::I},
            {"ul", Word::Ul}, {"ulnone", Word::UlNone}, {"strike", Word::Strike},
            {"striked", Word::Strike}, {"super", Word::Super}, {"sub", Word::Sub},
            {"nosupersub", Word::NoSuperSub}, {"up", Word::Up}, {"dn", Word::Dn}, {"v", Word::V},
        };
        // Destinations whose text is not part of the document.
        for (const char* w : {"stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer",
                              "footerl", "footerr", "footerf", "fldinst", "xe", "tc", "tcn", "txe",
                              "nonshppict", "pntxta", "pntxtb", "filetbl", "listtable", "listoverridetable",
                              "revtbl", "rsidtbl", "template", "ftnsep", "ftnsepc", "ftncn", "aftnsep",
                              "aftnsepc", "aftncn", "annotation", "atnid", "atnauthor", "bkmkstart",
                              "bkmkend", "generator", "userprops", "pgdsctbl", "private"})
            t.emplace(w, Word::Skipped);
        // The styles of underline all underline.
        for (const char* w : {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                              "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave",
                              "ulw", "ulwave"})
            t.emplace(w, Word::Ul);
        return t;
    }();
    return table;
}

struct Font {
    QString name;
    int codePage = 0; // 0: the document's
};

class Reader {
  public:
    Reader(QTextDocument& doc, bool rawIsUtf8) : doc_(doc), cursor_(&doc), rawIsUtf8_(rawIsUtf8) {
        stack_.reserve(64);
        stack_.push_back(State{});
    }

    void rtf(const char* p, const char* end);
    void plain(const QString& text);
    void finish();
    void endDocument();
    QStringList notKept() const { return notKept_; }

  private:
    State& st() { return stack_.back(); }

    void control(const char*& p, const char* end);
    void word(std::string_view name, bool hasParam, long long param, const char*& p, const char* end);
    void destination(Dest d) {
        st().dest = d;
        if (d == Dest::ListDef)
            st().listKind = 0;
    }
    void open();
    void close();

    void byte(char b, bool escaped);
    void flushBytes();
    void out(const QString& s);
    void out(char16_t c) { out(QString(QChar(c))); }

    void ensureBlock();
    void flushRun();
    void flushListText();
    void endParagraph();
    void applyBlock();

    QTextCharFormat charFormat(const CharState& cs);
    int codePageOf(int font) const;
    void lost(const QString& what) {
        if (!notKept_.contains(what))
            notKept_ << what;
    }
    void endFontName();

    QTextDocument& doc_;
    QTextCursor cursor_;
    const bool rawIsUtf8_;
    std::vector<State> stack_;
    int overflow_ = 0;   // groups opened past the depth limit and not yet closed
    bool star_ = false;  // a \* stands before the next control word
    int ucSkip_ = 0;     // fallback bytes of a \uN still to skip
    bool done_ = false;  // the outermost group has closed

    int docCodePage_ = codepage::Ansi;
    int defaultFont_ = 0;
    std::unordered_map<int, Font> fonts_;
    int fontEntry_ = -1;
    QString fontName_;
    std::vector<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;

    QByteArray bytes_; // 8-bit text not yet decoded, of code page bytesCodePage_
    int bytesCodePage_ = 0;

    QString run_; // text of one format not yet in the document
    CharState runState_;
    QString listText_; // the list text of the paragraph at hand
    CharState listTextState_;
    bool blockPending_ = false; // a paragraph has ended; the next content starts a block
    int cellTabs_ = 0;          // cells ended since the row's last text
    QTextList* list_ = nullptr; // the bullet list the previous paragraph belongs to

    bool cached_ = false;
    CharState cachedState_;
    QTextCharFormat cachedFormat_;

    QStringList notKept_;
};

constexpr int MaxListItems = 64;

// The document files each format under a hash, and its hash takes a list of families for any list: formats
// that differ only in their font would all share one hash, and each new one would be compared with every
// earlier one. The family as a plain text beside the list gives each font a hash of its own; the document
// shows the list, and nothing reads this.
constexpr int FamilyKey = QTextFormat::UserProperty + 0x5246;

long long clampTo(long long v, long long lo, long long hi) {
    return std::clamp(v, lo, hi);
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hexValue(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Characters a document cannot hold as text: controls (the tab aside), the separators and markers the
// document uses for its own structure; and halves of surrogate pairs that have lost their other half.
QString clean(QString s) {
    auto bad = [](char16_t c) {
        return (c < 0x20 && c != '\t') || c == 0x2029 || (c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFC;
    };
    bool any = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (bad(c)) {
            any = true;
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
                ++i;
            else
                s[i] = QChar(0xFFFD);
        } else if (QChar::isLowSurrogate(c)) {
            s[i] = QChar(0xFFFD);
        }
    }
    if (any)
        s.removeIf([&](QChar c) { return bad(c.unicode()); });
    return s;
}

void Reader::rtf(const char* p, const char* end) {
    while (p < end && !done_) {
        const char c = *p;
        if (c == '{') {
            ++p;
            open();
        } else if (c == '}') {
            ++p;
            close();
        } else if (c == '\\') {
            ++p;
            control(p, end);
        } else {
            ++p;
            if (c == '\r' || c == '\n')
                continue;
            if (ucSkip_ > 0) {
                --ucSkip_;
                continue;
            }
            if (c == '\t') {
                flushBytes();
                out(u'\t');
            } else if (static_cast<unsigned char>(c) >= 0x20) {
                byte(c, false);
            }
        }
    }
}

void Reader::open() {
    flushBytes();
    ucSkip_ = 0;
    star_ = false;
    if (static_cast<int>(stack_.size()) > MaxGroupDepth) {
        ++overflow_;
        return;
    }
    stack_.push_back(stack_.back());
}

void Reader::close() {
    flushBytes();
    ucSkip_ = 0;
    star_ = false;
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    if (st().dest == Dest::FontTable)
        endFontName();
    if (stack_.size() <= 1)
        return; // a '}' that closes nothing
    if (stack_.size() == 2) {
        endDocument(); // what follows the document's closing brace is not part of it
        return;
    }
    const State closed = stack_.back();
    stack_.pop_back();
    if (closed.dest == Dest::ListDef && st().dest != Dest::ListDef)
        st().para.bullet = closed.listKind == 1;
}

void Reader::control(const char*& p, const char* end) {
    if (p == end)
        return;
    const char c = *p;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        char name[MaxControlWordLength];
        int n = 0;
        while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))) {
            if (n < MaxControlWordLength)
                name[n++] = *p;
            ++p;
        }
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (p < end && *p == '-' && p + 1 < end && *(p + 1) >= '0' && *(p + 1) <= '9') {
            negative = true;
            ++p;
        }
        while (p < end && *p >= '0' && *p <= '9') {
            hasParam = true;
            param = std::min(param * 10 + (*p - '0'), 1LL << 31); // a longer number saturates
            ++p;
        }
        if (negative)
            param = -param;
        if (p < end && *p == ' ')
            ++p;
        word(std::string_view(name, static_cast<std::size_t>(n)), hasParam, param, p, end);
        return;
    }
    ++p;
    if (c == '\'') {
        // Two hex digits; an escape cut short drops the digit it has.
        int digits = 0;
        while (digits < 2 && p + digits < end && isHex(p[digits]))
            ++digits;
        const char b = digits == 2 ? static_cast<char>(hexValue(p[0]) * 16 + hexValue(p[1])) : 0;
        p += digits;
        if (digits < 2)
            return;
        if (ucSkip_ > 0)
            --ucSkip_;
        else
            byte(b, true);
        return;
    }
    if (c == '*') {
        star_ = true;
        return;
    }
    flushBytes();
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        byte(c, true);
        break;
    case '~':
        out(u'\u00A0');
        break;
    case '-':
        out(u'\u00AD');
        break;
    case '_':
        out(u'\u2011');
        break;
    case '\r':
    case '\n':
        word("par", false, 0, p, end);
        break;
    default: // \| \: and other symbols of indexes and formulas
        break;
    }
}

void Reader::word(std::string_view name, bool hasParam, long long param, const char*& p, const char* end) {
    const auto found = words().find(name);
    const Word w = found == words().end() ? Word::Unknown : found->second;
    const bool star = std::exchange(star_, false);
    if (w == Word::Bin) {
        // Binary data: skipped whole, whatever group it stands in.
        flushBytes();
        p += clampTo(hasParam ? param : 0, 0, end - p);
        return;
    }
    if (st().dest == Dest::Skip)
        return;
    flushBytes();
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    State& s = st();
    const int n = static_cast<int>(clampTo(param, -(1LL << 31), (1LL << 31) - 1));
    const bool on = !hasParam || param != 0;
    switch (w) {
    case Word::Unknown:
        if (star)
            destination(Dest::Skip);
        break;
    case Word::Ansi:
        docCodePage_ = codepage::Ansi;
        break;
    case Word::Mac:
        docCodePage_ = 10000;
        break;
    case Word::Pc:
        docCodePage_ = 437;
        break;
    case Word::Pca:
        docCodePage_ = 850;
        break;
    case Word::Ansicpg:
        if (hasParam && n > 0)
            docCodePage_ = n;
        break;
    case Word::Deff:
        defaultFont_ = n;
        break;
    case Word::Uc:
        s.uc = static_cast<int>(clampTo(n, 0, 8));
        break;
    case Word::U:
        if (hasParam) {
            out(static_cast<char16_t>(clampTo(n, -32768, 65535) & 0xFFFF));
            ucSkip_ = s.uc;
        }
        break;
    case Word::Bin:
        break;
    case Word::FontTbl:
        destination(Dest::FontTable);
        break;
    case Word::ColorTbl:
        destination(Dest::ColorTable);
        colorGiven_ = false;
        red_ = green_ = blue_ = 0;
        break;
    case Word::Skipped:
        destination(Dest::Skip);
        break;
    case Word::Footnote:
        lost(Footnotes);
        destination(Dest::Skip);
        break;
    case Word::Pict:
        lost(Pictures);
        destination(Dest::Skip);
        break;
    case Word::Object:
        lost(Objects);
        destination(Dest::Skip);
        break;
    case Word::ReadThrough:
        break;
    case Word::ListText:
        if (s.dest == Dest::Text)
            destination(Dest::ListText);
        break;
    case Word::Pn:
        destination(Dest::ListDef);
        break;
    case Word::F:
        if (s.dest == Dest::FontTable) {
            endFontName();
            fontEntry_ = n;
            fonts_[n];
        } else {
            s.ch.font = n;
        }
        break;
    case Word::FCharset:
        if (s.dest == Dest::FontTable && fontEntry_ >= 0)
            fonts_[fontEntry_].codePage = codepage::ofCharset(n);
        break;
    case Word::Cpg:
        if (s.dest == Dest::FontTable && fontEntry_ >= 0 && n > 0)
            fonts_[fontEntry_].codePage = n;
        break;
    case Word::Red:
        red_ = static_cast<int>(clampTo(n, 0, 255));
        colorGiven_ = true;
        break;
    case Word::Green:
        green_ = static_cast<int>(clampTo(n, 0, 255));
        colorGiven_ = true;
        break;
    case Word::Blue:
        blue_ = static_cast<int>(clampTo(n, 0, 255));
        colorGiven_ = true;
        break;
    case Word::Pard:
        s.para = ParaState{};
        break;
    case Word::Ql:
        s.para.align = Qt::AlignLeft;
        break;
    case Word::Qc:
        s.para.align = Qt::AlignHCenter;
        break;
    case Word::Qr:
        s.para.align = Qt::AlignRight;
        break;
    case Word::Qj:
        s.para.align = Qt::AlignJustify;
        break;
    case Word::Li:
        s.para.left = static_cast<int>(clampTo(n, 0, MaxIndent));
        break;
    case Word::Ri:
        s.para.right = static_cast<int>(clampTo(n, 0, MaxIndent));
        break;
    case Word::Fi:
        s.para.first = static_cast<int>(clampTo(n, -MaxIndent, MaxIndent));
        break;
    case Word::PnLvlBlt:
        if (s.dest == Dest::ListDef)
            s.listKind = 1;
        break;
    case Word::PnLvlOther:
        if (s.dest == Dest::ListDef)
            s.listKind = 2;
        break;
    case Word::InTbl:
    case Word::Trowd:
        lost(Tables);
        break;
    case Word::Par:
        // A hidden paragraph mark is not shown either: its paragraph runs on into the next one.
        if (s.dest == Dest::Text && !s.ch.hidden)
            endParagraph();
        break;
    case Word::Line:
        out(u'\u2028');
        break;
    case Word::Tab:
        out(u'\t');
        break;
    case Word::Cell:
        lost(Tables);
        if (s.dest == Dest::Text && !s.ch.hidden) {
            flushListText();
            ++cellTabs_;
        }
        break;
    case Word::Row:
        lost(Tables);
        if (s.dest == Dest::Text && !s.ch.hidden)
            endParagraph();
        break;
    case Word::Emdash:
        out(u'\u2014');
        break;
    case Word::Endash:
        out(u'\u2013');
        break;
    case Word::Lquote:
        out(u'\u2018');
        break;
    case Word::Rquote:
        out(u'\u2019');
        break;
    case Word::Ldblquote:
        out(u'\u201C');
        break;
    case Word::Rdblquote:
        out(u'\u201D');
        break;
    case Word::Bullet:
        out(u'\u2022');
        break;
    case Word::Emspace:
        out(u'\u2003');
        break;
    case Word::Enspace:
        out(u'\u2002');
        break;
    case Word::Qmspace:
        out(u'\u2005');
        break;
    case Word::Zwj:
        out(u'\u200D');
        break;
    case Word::Zwnj:
        out(u'\u200C');
        break;
    case Word::Ltrmark:
        out(u'\u200E');
        break;
    case Word::Rtlmark:
        out(u'\u200F');
        break;
    case Word::Plain:
        s.ch = CharState{};
        break;
    case Word::Fs:
        if (hasParam)
            s.ch.halfPoints = static_cast<int>(clampTo(n, 2, 2 * MaxFontSize));
        break;
    case Word::Cf:
        s.ch.color = static_cast<int>(clampTo(n, 0, 1 << 16));
        break;
    case Word::B:
        s.ch.bold = on;
        break;
    case Word::I:
        s.ch.italic = on;
        break;
    case Word::Ul:
        s.ch.underline = on;
        break;
    case Word::UlNone:
        s.ch.underline = false;
        break;
    case Word::Strike:
        s.ch.strike = on;
        break;
    case Word::Super:
        s.ch.valign = Valign::Super;
        break;
    case Word::Sub:
        s.ch.valign = Valign::Sub;
        break;
    case Word::NoSuperSub:
        s.ch.valign = Valign::None;
        break;
    case Word::Up:
        s.ch.raise = static_cast<int>(clampTo(hasParam ? n : 6, -2 * MaxFontSize, 2 * MaxFontSize));
        break;
    case Word::Dn:
        s.ch.raise = -static_cast<int>(clampTo(hasParam ? n : 6, -2 * MaxFontSize, 2 * MaxFontSize));
        break;
    case Word::V:
        s.ch.hidden = on;
        break;
    }
}

int Reader::codePageOf(int font) const {
    const auto it = fonts_.find(font < 0 ? defaultFont_ : font);
    return it != fonts_.end() && it->second.codePage > 0 ? it->second.codePage : docCodePage_;
}

// 8-bit text waits in bytes_ until something else comes, so that a character of two bytes is decoded
// whole and a long run is decoded at once.
void Reader::byte(char b, bool escaped) {
    const Dest d = st().dest;
    if (d == Dest::Skip || d == Dest::ListDef)
        return;
    if (d == Dest::ColorTable) {
        if (b == ';' && !escaped) {
            colors_.push_back(colorGiven_ ? QColor(red_, green_, blue_) : QColor());
            colorGiven_ = false;
            red_ = green_ = blue_ = 0;
        }
        return;
    }
    if (d == Dest::FontTable && b == ';' && !escaped) {
        endFontName();
        return;
    }
    int cp;
    if (!escaped && rawIsUtf8_ && static_cast<unsigned char>(b) >= 0x80)
        cp = codepage::Utf8;
    else
        cp = d == Dest::FontTable ? codePageOf(fontEntry_ < 0 ? defaultFont_ : fontEntry_)
                                  : codePageOf(st().ch.font);
    if (!bytes_.isEmpty() && cp != bytesCodePage_)
        flushBytes();
    bytesCodePage_ = cp;
    bytes_.append(b);
}

void Reader::flushBytes() {
    if (bytes_.isEmpty())
        return;
    const QString s = codepage::decode(bytes_, bytesCodePage_);
    bytes_.clear();
    out(s);
}

void Reader::out(const QString& s) {
    switch (st().dest) {
    case Dest::Text:
        if (st().ch.hidden)
            return;
        ensureBlock();
        flushListText();
        if (!(runState_ == st().ch)) {
            flushRun();
            runState_ = st().ch;
        }
        if (cellTabs_ > 0) {
            run_ += QString(cellTabs_, u'\t');
            cellTabs_ = 0;
        }
        run_ += s;
        break;
    case Dest::ListText:
        if (st().ch.hidden)
            return;
        if (listText_.isEmpty())
            listTextState_ = st().ch;
        listText_ += s;
        break;
    case Dest::FontTable:
        if (fontEntry_ >= 0)
            fontName_ += s;
        break;
    default:
        break;
    }
}

void Reader::endFontName() {
    flushBytes();
    // Trimmed after the cleaning, so that a name reads back as the writer writes it.
    if (const QString name = clean(fontName_).trimmed(); fontEntry_ >= 0 && !name.isEmpty())
        fonts_[fontEntry_].name = name;
    fontName_.clear();
}

void Reader::ensureBlock() {
    if (!blockPending_)
        return;
    blockPending_ = false;
    cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

QTextCharFormat Reader::charFormat(const CharState& cs) {
    if (cached_ && cachedState_ == cs)
        return cachedFormat_;
    QTextCharFormat f;
    const auto font = fonts_.find(cs.font < 0 ? defaultFont_ : cs.font);
    const auto family = font != fonts_.end() ? font : fonts_.find(defaultFont_);
    if (family != fonts_.end() && !family->second.name.isEmpty()) {
        f.setFontFamilies(QStringList{family->second.name});
        f.setProperty(FamilyKey, family->second.name);
    }
    f.setFontPointSize(cs.halfPoints / 2.0);
    f.setFontWeight(cs.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(cs.italic);
    f.setFontUnderline(cs.underline);
    f.setFontStrikeOut(cs.strike);
    if (cs.color > 0 && cs.color < static_cast<int>(colors_.size()) && colors_[cs.color].isValid())
        f.setForeground(colors_[cs.color]);
    if (cs.valign == Valign::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (cs.valign == Valign::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (cs.raise != 0)
        f.setBaselineOffset(cs.raise * 100.0 / cs.halfPoints); // per cent of the font's size
    cached_ = true;
    cachedState_ = cs;
    cachedFormat_ = f;
    return f;
}

void Reader::flushRun() {
    if (run_.isEmpty())
        return;
    const QString text = clean(run_);
    run_.clear();
    if (!text.isEmpty())
        cursor_.insertText(text, charFormat(runState_));
}

// A list item's text is kept unless the paragraph is a bullet, which the document draws itself.
void Reader::flushListText() {
    if (listText_.isEmpty())
        return;
    const QString text = std::exchange(listText_, QString());
    if (st().para.bullet)
        return;
    ensureBlock();
    flushRun();
    const QString cleaned = clean(text);
    if (!cleaned.isEmpty())
        cursor_.insertText(cleaned, charFormat(listTextState_));
}

void Reader::endParagraph() {
    flushListText();
    ensureBlock();
    flushRun();
    applyBlock();
    blockPending_ = true;
    cellTabs_ = 0;
}

void Reader::applyBlock() {
    const ParaState& p = st().para;
    QTextBlockFormat bf;
    bf.setAlignment(p.align);
    bf.setRightMargin(p.right / 15.0);
    if (p.bullet) {
        // The list draws the bullet in the indent it adds; the paragraph's own indent is what is left.
        bf.setLeftMargin(std::max(0.0, p.left / 15.0 - doc_.indentWidth()));
    } else {
        bf.setLeftMargin(p.left / 15.0);
        bf.setTextIndent(p.first / 15.0);
    }
    cursor_.setBlockFormat(bf);
    cursor_.setBlockCharFormat(charFormat(st().ch));
    // The document marks every item of a list changed whenever one joins it: a long run of bullets is made
    // of lists of a few dozen items, which look the same, so that reading stays linear.
    if (!p.bullet) {
        list_ = nullptr;
    } else if (list_ && list_->count() < MaxListItems) {
        list_->add(cursor_.block());
    } else {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        lf.setIndent(1);
        list_ = cursor_.createList(lf);
    }
}

void Reader::plain(const QString& text) {
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        if (i > start)
            out(text.mid(start, i - start));
        if (i == text.size())
            break;
        endParagraph();
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
}

void Reader::finish() {
    if (done_)
        return;
    // What a cut-off document left open is read as if it were closed.
    flushBytes();
    while (stack_.size() > 1 && st().dest != Dest::Text)
        stack_.pop_back();
    endDocument();
}

// The last paragraph needs no \par: it takes the properties in force where the document ends.
void Reader::endDocument() {
    flushListText();
    flushRun();
    if (!blockPending_)
        applyBlock();
    done_ = true;
}

// Where the RTF starts: its opening brace after any blanks; -1 when the input is no RTF.
qsizetype rtfStart(QByteArrayView bytes) {
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.sliced(i).startsWith("{\\rtf") ? i : -1;
}

QStringList readInto(QTextDocument& document, QByteArrayView bytes, const QString* text) {
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    Reader reader(document, text != nullptr);
    QTextCursor edit(&document);
    edit.beginEditBlock();
    if (const qsizetype start = rtfStart(bytes); start >= 0)
        reader.rtf(bytes.data() + start, bytes.data() + bytes.size());
    else
        reader.plain(text ? *text : QString::fromUtf8(bytes));
    reader.finish();
    edit.endEditBlock();
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
    return reader.notKept();
}

} // namespace

QStringList read(QByteArrayView rtf, QTextDocument& document) {
    return readInto(document, rtf, nullptr);
}

QStringList read(const QString& rtf, QTextDocument& document) {
    const QByteArray bytes = rtf.toUtf8();
    return readInto(document, bytes, &rtf);
}

} // namespace rtf
