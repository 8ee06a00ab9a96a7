// What the cut's property tests make their random bodies from: a seeded source of picks and of numbered
// words (each word once, so that a word drawn twice or lost is seen), and a body of a report written as its
// template.
#pragma once

#include "PdfText.h"

#include <QString>

#include <cstddef>
#include <random>

namespace reporttest {

class RandomWords {
  public:
    explicit RandomWords(unsigned seed, int digits = 5) : random_(seed), digits_(digits) {}

  protected:
    // One of A4, A5 and Letter, upright or across.
    QString paper() {
        static const char* papers[] = {"A4",           "A4 landscape", "A5",
                                       "A5 landscape", "Letter",       "Letter landscape"};
        return QString::fromLatin1(papers[pick(0, 5)]);
    }

    // A page header of a few lines now and then of many (up to `most`), down to leaving the body little room.
    QString header(int most) {
        QString lines;
        const int count = pick(0, 4) == 0 ? pick(8, most) : pick(0, 3);
        for (int i = 0; i < count; ++i)
            lines += QStringLiteral("Header line %1<br/>").arg(i);
        return lines;
    }

    // A table's opening tag: as wide as the page or part of it, a border or none, cell spacing of 0 to 3 and
    // padding of 0 to 6.
    QString tableTag() {
        return QStringLiteral("<table width=\"%1%\" border=\"%2\" cellspacing=\"%3\" cellpadding=\"%4\">\n")
            .arg(pick(0, 1) ? 100 : pick(40, 90))
            .arg(pick(0, 1))
            .arg(pick(0, 3))
            .arg(pick(0, 6));
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    QString words(int count) {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QStringLiteral("w%1 ").arg(++word_, digits_, 10, QLatin1Char('0'));
        return s;
    }

  private:
    std::mt19937 random_;
    int digits_;
    int word_ = 0;
};

// A report's body: its paper, its page header's lines, its HTML and how many rows a window of it holds.
struct RandomBody {
    QString paper, header, html;
    std::size_t rowsAtATime = 0;
};

// The body written as the template `name` with the title `title`; its path.
inline QString writeBody(TemplateDir& dir, const RandomBody& body, const QString& name,
                         const QString& title) {
    const QString header =
        body.header.isEmpty() ? QString() : QStringLiteral("page-header: %1\n").arg(body.header);
    return dir.write(
        name, QStringLiteral("title: %1\npaper: %2\n%3---\n%4").arg(title, body.paper, header, body.html));
}

} // namespace reporttest
