// How the main window looks on the desktop it runs on: the grid's headings
// and cells readable under dark styles, the XP column wide enough for its
// widest number, and, with the desktop's font larger than Qt's default
// (ZENKEL_DESKTOP_POINTS names its size), every text of the window drawn
// at that scale and none of it cut off, and the logo drawn in the screen's
// device pixels.
#include <cmath>
#include <cstdlib>
#include <map>

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QtTest>

#include "gui_support.h"
#include "platform/backend.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "ui/skill_calc_dlg.h"

namespace {

double Luminance(QRgb pixel)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a picture of text shows: its background (the commonest colour) and
// its text (the colour that stands out most from that background).
struct Ink {
    QRgb background = 0;
    QRgb text = 0;
    double contrast = 1;
};

Ink InkOf(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    Ink ink;
    int most = 0;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            ink.background = colour;
        }
    }
    for (const auto& [colour, count] : counts) {
        if (Contrast(colour, ink.background) > ink.contrast) {
            ink.contrast = Contrast(colour, ink.background);
            ink.text = colour;
        }
    }
    return ink;
}

QString Describe(const Ink& ink)
{
    return QStringLiteral("text %1 on %2, contrast %3:1")
        .arg(QColor(ink.text).name(), QColor(ink.background).name())
        .arg(ink.contrast, 0, 'f', 1);
}

QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(55, 55, 55));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The room an item view leaves its text inside a cell of `width`.
int TextRoom(const QTableView& view, int width)
{
    return width - 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
}

}  // namespace

class TestLooks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { backend::Initialise("tst_looks"); }
    void cleanup() { gui::EndOfTest(); }

    void gridIsReadableUnderTheStyle_data();
    void gridIsReadableUnderTheStyle();
    void noTextIsCutAtTheDesktopFont();
    void logoIsDrawnInTheScreensPixels();
};

void TestLooks::gridIsReadableUnderTheStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("darkPalette");
    QTest::newRow("Fusion") << "Fusion" << false;
    QTest::newRow("Fusion, dark palette") << "Fusion" << true;
    QTest::newRow("Adwaita-Dark") << "Adwaita-Dark" << false;
    QTest::newRow("Adwaita-HighContrastInverse") << "Adwaita-HighContrastInverse" << false;
}

void TestLooks::gridIsReadableUnderTheStyle()
{
    QFETCH(QString, style);
    QFETCH(bool, darkPalette);
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        QSKIP(qPrintable(style + " is not installed (adwaita-qt6; scripts/deps.sh test installs it)"));
    QStyle* chosen = QStyleFactory::create(style);
    QApplication::setStyle(chosen);
    QApplication::setPalette(darkPalette ? DarkPalette() : chosen->standardPalette());

    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // As the player sees it: the window active, not greyed as inactive.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* grid = qobject_cast<QTableView*>(gui::Control(dialog, IDC_PROGRESS_LIST));
        QVERIFY(grid);
        QHeaderView* header = grid->horizontalHeader();
        const Ink headings = InkOf(
            header->grab(QRect(0, 0, header->sectionSize(0) + header->sectionSize(1), header->height())).toImage());
        qInfo("headings: %s", qPrintable(Describe(headings)));
        QVERIFY2(headings.contrast >= 4.5, qPrintable("headings: " + Describe(headings)));

        const QRect firstCells(0, 0, grid->columnWidth(0) + grid->columnWidth(1), 5 * grid->rowHeight(0));
        const Ink cells = InkOf(grid->viewport()->grab(firstCells).toImage());
        qInfo("cells: %s", qPrintable(Describe(cells)));
        QVERIFY2(cells.contrast >= 4.5, qPrintable("cells: " + Describe(cells)));
        // The window's own colours for the cells, whatever the style.
        QVERIFY2(cells.background == qRgb(240, 240, 240) && qGray(cells.text) < 64,
                 qPrintable("cells: " + Describe(cells) + ", not black on #f0f0f0"));
        gui::Press(dialog, Qt::Key_Escape);
    });
    window.DoModal();
}

void TestLooks::noTextIsCutAtTheDesktopFont()
{
    const char* points = std::getenv("ZENKEL_DESKTOP_POINTS");
    const double desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
    if (points && std::abs(desktop - std::atof(points)) > 0.01)
        QSKIP(qPrintable(
            QStringLiteral("the desktop font is %1 points, not %2: is qt6ct installed?").arg(desktop).arg(points)));
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // The templates' 8 points, in the proportion of the desktop's font
        // to Qt's own 9 points.
        const double shown = QFontInfo(dialog.font()).pointSizeF();
        QVERIFY2(
            std::abs(shown - 8 * desktop / 9) < 0.75,
            qPrintable(
                QStringLiteral("the dialog font is %1 points at a %2-point desktop font").arg(shown).arg(desktop)));
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            QString text;
            int room = 0;
            if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull()) {
                text = label->text();
                room = label->contentsRect().width();
            } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
                text = button->text().remove('&');
                room = button->width() - 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            }
            const int needed = widget->fontMetrics().horizontalAdvance(text);
            QVERIFY2(needed <= room,
                     qPrintable(QStringLiteral("\"%1\" needs %2 pixels and has %3").arg(text).arg(needed).arg(room)));
        }
        // The XP column holds its widest number, level 99's.
        auto* grid = qobject_cast<QTableView*>(gui::Control(dialog, IDC_PROGRESS_LIST));
        QVERIFY(grid);
        const QString widest = grid->model()->index(grid->model()->rowCount() - 1, 1).data().toString();
        QCOMPARE(widest, "13034431");
        const int needed = grid->fontMetrics().horizontalAdvance(widest);
        QVERIFY2(needed <= TextRoom(*grid, grid->columnWidth(1)),
                 qPrintable(QStringLiteral("the XP column leaves %1 pixels for %2, which needs %3")
                                .arg(TextRoom(*grid, grid->columnWidth(1)))
                                .arg(widest)
                                .arg(needed)));
        gui::Press(dialog, Qt::Key_Escape);
    });
    window.DoModal();
}

// The logo in as many device pixels as the screen has for its 120 x 42:
// drawn for it (QT_SCALE_FACTOR sets the ratio), not enlarged.
void TestLooks::logoIsDrawnInTheScreensPixels()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        const double ratio = dialog.devicePixelRatioF();
        const int scale = PictureScale(ratio);
        const QLabel* logo = nullptr;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                logo = label;
        }
        QVERIFY(logo);
        const QPixmap shown = logo->pixmap();
        QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(120, 42));
        QCOMPARE(shown.size(), QSize(120 * scale, 42 * scale));
        const auto bytes = FindResourceData(ResourceKind::Bitmap, IDB_LOGO, scale);
        QImage drawn;
        QVERIFY(drawn.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP"));
        QVERIFY2(
            shown.toImage().convertToFormat(QImage::Format_RGB32) == drawn.convertToFormat(QImage::Format_RGB32),
            qPrintable(
                QStringLiteral("at %1 device pixels per pixel the logo is not the %2x drawing").arg(ratio).arg(scale)));
        gui::Press(dialog, Qt::Key_Escape);
    });
    window.DoModal();
}

QTEST_MAIN(TestLooks)
#include "tst_looks.moc"
