/*
 * Checks stored settings and the helpers that lay out windows in twips. Settings are declared with
 * a default whose type the saved value must come back in, and are written to a temporary folder.
 * The layout tests cover the conversion between twips and pixels, the choice of a substitute font
 * and the restoring of a maximised window; their pixel figures hold only at 96 dots per inch.
 */
#include "platform/settings/Settings.h"
#include "platform/ui/Twips.h"
#include "support/Drive.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

namespace {
// One default is a number and the other is text, so both types are tried on the way through
// storage.
const settings::SettingDecl ShowExamInfo{"VARNEX-HIS ", "DepartmentModule", "showExamInfo", 1};
const settings::SettingDecl LineBreaks{"ROZURIRUVAZEDIV", "RESULTENTRY", "TOTALLINEBREAKSPERPAGE", "43"};
} // namespace

TEST(Settings, DefaultUntilSavedThenTheSavedValueInTheDefaultsType) {
    // Must come before the first access and live to the end, as it puts the storage file in its
    // own folder.
    testsupport::TempSettings temp;
    EXPECT_EQ(settings::GetSetting(ShowExamInfo), QVariant(1));
    EXPECT_EQ(settings::GetSetting(LineBreaks), QVariant("43"));
    settings::SaveSetting(ShowExamInfo, 0);
    settings::SaveSetting(LineBreaks, "50");
    EXPECT_EQ(settings::GetSetting(ShowExamInfo), QVariant(0));
    // QVariant also finds different numeric types equal, so the type needs its own check.
    EXPECT_EQ(settings::GetSetting(ShowExamInfo).metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(settings::GetSetting(LineBreaks).toString(), "50");
    EXPECT_TRUE(settings::storageFile().startsWith(temp.folder()));
    // Same section and key under another application is another setting.
    const settings::SettingDecl other{"OTHER", "DepartmentModule", "showExamInfo", 7};
    EXPECT_EQ(settings::GetSetting(other), QVariant(7));
    settings::DeleteSetting(ShowExamInfo);
    EXPECT_EQ(settings::GetSetting(ShowExamInfo), QVariant(1));
}

TEST(Twips, FifteenToAPixelAt96Dpi) {
    // An inch is 1440 twips, so 96 dots per inch give 15 twips to a pixel. At another resolution
    // the figures below mean nothing, so the test stops here.
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96);
    EXPECT_EQ(ui::twipsToPx(1440), 96);
    EXPECT_EQ(ui::twipsToPx(15), 1);
    EXPECT_EQ(ui::pxToTwips(10), 150);
    QWidget parent;
    QLabel label(&parent);
    // Divided by 15: 120 and 240 give the position 8, 16; 1500 and 315 give the size 100 by 21.
    ui::place(&label, 120, 240, 1500, 315);
    EXPECT_EQ(label.geometry(), QRect(8, 16, 100, 21));
    // A window gets that size inside.
    QWidget window;
    ui::place(&window, 0, 0, 17655, 8610);
    EXPECT_EQ(window.size(), QSize(1177, 574));
}

TEST(Twips, MissingFontsFallBackToMetricCompatibleOnes) {
    struct Case {
        QString asked, expected;
    };
    for (const auto& c : {Case{"MS Sans Serif", "Liberation Sans"}, Case{"Tahoma", "Liberation Sans"},
                          Case{"Arial", "Liberation Sans"}, Case{"Courier New", "Liberation Mono"},
                          Case{"Times New Roman", "Liberation Serif"}}) {
        if (QFontDatabase::hasFamily(c.asked))
            continue; // installed: used as it is
        EXPECT_EQ(ui::fontFamilyFor(c.asked), c.expected) << c.asked.toStdString();
    }
    EXPECT_EQ(ui::fontFamilyFor("DejaVu Sans"), "DejaVu Sans");
    QLabel l;
    ui::setFont(&l, "Courier New", 9.75, true);
    EXPECT_EQ(l.font().pointSizeF(), 9.75);
    EXPECT_TRUE(l.font().bold());
    // QFont repeats what was asked for; QFontInfo tells of the font really found, which must still
    // have letters of equal width.
    EXPECT_TRUE(QFontInfo(l.font()).fixedPitch());
}

TEST(Twips, AMaximisedWindowIsRestoredToItsOwnSizeInTheMiddleOfTheScreen) {
    QWidget w;
    // Set before maximising, since this is the size to come back to.
    w.resize(400, 300);
    ui::maximize(&w);
    w.show();
    QCoreApplication::processEvents();
    const QRect free = w.screen()->availableGeometry();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_GT(w.width(), 400);

    w.setWindowState(Qt::WindowNoState);
    // The new size and place may take more than one round of events to arrive.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(400, 300));
    EXPECT_EQ(w.frameGeometry().center(), free.center());
}
