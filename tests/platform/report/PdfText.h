#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace reporttest {

// The text of a PDF as poppler's pdftotext reads it (pages first..last, 1-based; 0 = all).
inline QString pdfText(const QString& path, int first = 0, int last = 0) {
    QStringList args{QStringLiteral("-layout")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    args << path << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A page (1-based) of a PDF as poppler's pdftoppm draws it, at the resolution.
inline QImage pdfPage(const QString& path, int page, int dpi = 60) {
    QTemporaryDir dir;
    const QString n = QString::number(page);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), n,
             QStringLiteral("-l"), n, QStringLiteral("-singlefile"), path, dir.filePath("page")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm failed on " << path.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QImage(dir.filePath("page.png"));
}

// Words of a text with the layout's runs of blanks squeezed to one, so a test can look for a line's
// content without caring about column widths.
inline QString squeezed(const QString& text) {
    QString out = text;
    out.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return out;
}

// A scratch folder holding template files written by a test.
class TemplateDir {
  public:
    QString write(const QString& fileName, const QString& content) {
        const QString path = dir_.filePath(fileName);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content.toUtf8());
        return path;
    }
    QString path(const QString& fileName) const { return dir_.filePath(fileName); }

  private:
    QTemporaryDir dir_;
};

} // namespace reporttest
