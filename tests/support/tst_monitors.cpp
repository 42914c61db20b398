/*
 * Checks how a window is brought back onto a visible screen. keepRectOnScreen shrinks and moves a
 * rectangle into an area, windowArea picks that area from several screens, and KeepFormOnScreen
 * does the job for a real widget. The first two tests use made-up rectangles, so they do not
 * depend on the machine; the later ones use the primary screen's available area, and the one that
 * brings a widget inside requires a single screen.
 */
#include "support/uMonitors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

class TestMonitors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsRectOnScreen_data();
    void keepsRectOnScreen();
    void windowReturnsOnAScreen_data();
    void windowReturnsOnAScreen();
    void realWindowIsBroughtInside_data();
    void realWindowIsBroughtInside();
    void realWindowInsideIsNotTouched();
    void minimizedWindowIsRestored();
};

namespace {
const QSize mainWindowMinimum(535, 435);
const QRect fullHd(0, 0, 1920, 1040);

// Asked for at each call, since the application object does not exist yet when the constants above
// are initialised.
QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}
} // namespace

void TestMonitors::keepsRectOnScreen_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("expected");

    // 2000 x 1500 is cut to 1920 x 1040, and a window of exactly that size fits just at (0, 0).
    QTest::newRow("too large and above-left: shrunk to the area")
        << QRect(-100, -50, 2000, 1500) << fullHd << mainWindowMinimum << QRect(0, 0, 1920, 1040);
    // The new x is the right edge less the width: 1920 - 800 = 1120.
    QTest::newRow("over the right edge: moved left")
        << QRect(1500, 300, 800, 600) << fullHd << mainWindowMinimum << QRect(1120, 300, 800, 600);
    QTest::newRow("inside: untouched")
        << QRect(100, 100, 800, 600) << fullHd << mainWindowMinimum << QRect(100, 100, 800, 600);
    QTest::newRow("exactly the area: untouched") << fullHd << fullHd << mainWindowMinimum << fullHd;
    // 1120 + 800 = 1920 and 440 + 600 = 1040, so the window ends exactly on both edges. The next
    // two rows go one pixel further and are moved back by one.
    QTest::newRow("touching the right and bottom edges: untouched")
        << QRect(1120, 440, 800, 600) << fullHd << mainWindowMinimum << QRect(1120, 440, 800, 600);
    QTest::newRow("one pixel over the right edge")
        << QRect(1121, 100, 800, 600) << fullHd << mainWindowMinimum << QRect(1120, 100, 800, 600);
    QTest::newRow("one pixel over the bottom edge")
        << QRect(100, 441, 800, 600) << fullHd << mainWindowMinimum << QRect(100, 440, 800, 600);
    QTest::newRow("far outside every screen")
        << QRect(10000, -8000, 800, 600) << fullHd << mainWindowMinimum << QRect(1120, 0, 800, 600);
    QTest::newRow("only too high: height cut, width kept")
        << QRect(10, 10, 800, 1200) << fullHd << mainWindowMinimum << QRect(10, 0, 800, 1040);
    QTest::newRow("work area below a top taskbar")
        << QRect(10, 0, 800, 600) << QRect(0, 40, 1920, 1000) << mainWindowMinimum
        << QRect(10, 40, 800, 600);
    // The area runs from x -1280 to 1920, so a negative x is valid here and the window stops at
    // -1280, not at 0.
    QTest::newRow("virtual desktop left of the primary screen")
        << QRect(-2000, 10, 800, 600) << QRect(-1280, 0, 3200, 1080) << mainWindowMinimum
        << QRect(-1280, 10, 800, 600);
    // The minimum wins over the area, so 535 x 435 sticks out of 400 x 300. The top-left corner is
    // kept inside and the overhang goes to the right and bottom.
    QTest::newRow("minimum larger than the area keeps the top-left corner inside")
        << QRect(50, 50, 800, 600) << QRect(0, 0, 400, 300) << mainWindowMinimum
        << QRect(0, 0, 535, 435);
    // Aligning to the right edge would give x = 100 + 400 - 535 = -35; the left edge has to win,
    // which gives 100.
    QTest::newRow("minimum larger than an offset area, window far away")
        << QRect(5000, 5000, 800, 600) << QRect(100, 200, 400, 300) << mainWindowMinimum
        << QRect(100, 200, 535, 435);
    // A default QSize is -1 x -1 and sets no lower limit, so the window shrinks to the area.
    QTest::newRow("no minimum") << QRect(0, 0, 800, 600) << QRect(0, 0, 400, 300) << QSize()
                                << QRect(0, 0, 400, 300);
}

void TestMonitors::keepsRectOnScreen()
{
    QFETCH(QRect, window);
    QFETCH(QRect, area);
    QFETCH(QSize, minimum);
    QFETCH(QRect, expected);
    QCOMPARE(keepRectOnScreen(window, area, minimum), expected);
}

void TestMonitors::windowReturnsOnAScreen_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QList<QRect>>("screens"); // available areas, the primary screen's first
    QTest::addColumn<QRect>("expected");

    // A 1920 x 1200 screen at 100 % and a 3840 x 2160 one at 300 % on its right, 1280 x 720 in
    // Qt's units, less their taskbars: the virtual desktop (0, 0, 3200, 1160) has a gap below the
    // second screen.
    const QRect primary(0, 0, 1920, 1160);
    const QRect scaled(1920, 0, 1280, 680);
    const QList<QRect> twoScalings {primary, scaled};
    const QRect window(0, 0, 800, 435);

    QTest::newRow("one screen: inside stays")
        << window.translated(100, 100) << QList<QRect> {primary} << window.translated(100, 100);
    QTest::newRow("one screen: outside comes into its area")
        << window.translated(5000, 100) << QList<QRect> {primary} << window.translated(1120, 100);
    QTest::newRow("two scalings: on the second screen stays")
        << window.translated(2200, 50) << twoScalings << window.translated(2200, 50);
    // The window spans x 1500 to 2300 across the border at 1920. Fitting it into either screen
    // alone would move it.
    QTest::newRow("two scalings: across both screens stays")
        << window.translated(1500, 100) << twoScalings << window.translated(1500, 100);
    // The title bar at y 1000 is below the second screen, which ends at 680. Clamping to the
    // virtual desktop would leave x at 2300 and the title bar in the gap, so the primary screen is
    // used: x = 1920 - 800 and y = 1160 - 435.
    QTest::newRow("two scalings: title bar in the gap, to the primary screen")
        << window.translated(2300, 1000) << twoScalings << window.translated(1120, 725);
    QTest::newRow("two scalings: far below the gap, to the primary screen")
        << window.translated(2400, 3000) << twoScalings << window.translated(1120, 725);
    // The title bar covers y 600 to 630, above the second screen's end at 680, so just the body
    // reaches into the gap.
    QTest::newRow("two scalings: title bar on the primary screen, body below the gap, stays")
        << window.translated(1700, 600) << twoScalings << window.translated(1700, 600);
    // At y 700 the second screen shows nothing of the title bar, and the primary one shows 1920 -
    // 1850 = 70 pixels, which is too little. y 700 already fits, so only x changes.
    QTest::newRow("two scalings: too little of the title bar on the primary screen")
        << window.translated(1850, 700) << twoScalings << window.translated(1120, 700);
    QTest::newRow("screen left of the primary one: kept there")
        << window.translated(-1500, 200) << QList<QRect> {primary, QRect(-1600, 0, 1600, 860)}
        << window.translated(-1500, 200);
    // The result is the top edge of the upper screen, -1200; moving the window to the primary
    // screen would give y 0.
    QTest::newRow("screen above the primary one, window above both: brought down onto it")
        << window.translated(200, -1500) << QList<QRect> {primary, QRect(0, -1200, 1920, 1160)}
        << window.translated(200, -1200);
}

void TestMonitors::windowReturnsOnAScreen()
{
    QFETCH(QRect, window);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, expected);
    // A default QRect is null, and uniting it with a rectangle gives that rectangle, so the loop
    // ends with the bounding box of the screens.
    QRect desktop;
    for (const QRect &screen : screens)
        desktop |= screen;
    const int titleBarHeight = 30;
    const QRect area = windowArea(window, titleBarHeight, mainWindowMinimum, screens, desktop);
    QCOMPARE(keepRectOnScreen(window, area, mainWindowMinimum), expected);
}

void TestMonitors::realWindowIsBroughtInside_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("before it is first shown") << false;
    QTest::newRow("while shown") << true;
}

void TestMonitors::realWindowIsBroughtInside()
{
    QFETCH(bool, shown);
    // The expected corner is the primary screen's; with a second screen the window might rightly
    // end up elsewhere.
    QCOMPARE(QGuiApplication::screens().size(), 1);
    const QRect area = workArea();
    QWidget form;
    // Larger than the area in both directions, so the widget must hold on to its minimum.
    const QSize minimum = area.size() + QSize(100, 50);
    form.setMinimumSize(minimum);
    // It starts above and left of the area and 500 x 400 larger than the minimum, so it has to be
    // both shrunk and moved.
    form.setGeometry(area.x() - 100, area.y() - 50, minimum.width() + 500, minimum.height() + 400);
    if (shown) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    KeepFormOnScreen(form);

    QCOMPARE(form.size(), minimum);
    // The frame's corner is compared, because the title bar belongs to the frame and not to
    // geometry().
    QCOMPARE(form.frameGeometry().topLeft(), area.topLeft());
}

void TestMonitors::realWindowInsideIsNotTouched()
{
    const QRect area = workArea();
    QWidget form;
    form.setMinimumSize(100, 80);
    const QRect inside(area.x() + 10, area.y() + 20, 200, 150);
    form.setGeometry(inside);
    KeepFormOnScreen(form);
    QCOMPARE(form.geometry(), inside);
}

void TestMonitors::minimizedWindowIsRestored()
{
    QWidget form;
    form.setGeometry(workArea().x() + 10, workArea().y() + 10, 200, 150);
    form.setWindowState(Qt::WindowMinimized);
    QVERIFY(form.isMinimized());
    KeepFormOnScreen(form);
    QVERIFY(!form.isMinimized());
    // The mask ignores other state bits; the window must not come back maximized either.
    QCOMPARE(form.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
}

QTEST_MAIN(TestMonitors)
#include "tst_monitors.moc"
