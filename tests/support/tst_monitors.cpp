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
    void realWindowIsBroughtInside_data();
    void realWindowIsBroughtInside();
    void realWindowInsideIsNotTouched();
    void minimizedWindowIsRestored();
};

namespace {
const QSize mainWindowMinimum(535, 435);
const QRect fullHd(0, 0, 1920, 1040);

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

    QTest::newRow("too large and above-left: shrunk to the area")
        << QRect(-100, -50, 2000, 1500) << fullHd << mainWindowMinimum << QRect(0, 0, 1920, 1040);
    QTest::newRow("over the right edge: moved left")
        << QRect(1500, 300, 800, 600) << fullHd << mainWindowMinimum << QRect(1120, 300, 800, 600);
    QTest::newRow("inside: untouched")
        << QRect(100, 100, 800, 600) << fullHd << mainWindowMinimum << QRect(100, 100, 800, 600);
    QTest::newRow("exactly the area: untouched") << fullHd << fullHd << mainWindowMinimum << fullHd;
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
    QTest::newRow("virtual desktop left of the primary screen")
        << QRect(-2000, 10, 800, 600) << QRect(-1280, 0, 3200, 1080) << mainWindowMinimum
        << QRect(-1280, 10, 800, 600);
    QTest::newRow("minimum larger than the area keeps the top-left corner inside")
        << QRect(50, 50, 800, 600) << QRect(0, 0, 400, 300) << mainWindowMinimum
        << QRect(0, 0, 535, 435);
    QTest::newRow("minimum larger than an offset area, window far away")
        << QRect(5000, 5000, 800, 600) << QRect(100, 200, 400, 300) << mainWindowMinimum
        << QRect(100, 200, 535, 435);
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

void TestMonitors::realWindowIsBroughtInside_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("before it is first shown") << false;
    QTest::newRow("while shown") << true;
}

void TestMonitors::realWindowIsBroughtInside()
{
    QFETCH(bool, shown);
    QCOMPARE(QGuiApplication::screens().size(), 1);
    const QRect area = workArea();
    QWidget form;
    // Larger than the area in both directions, so the widget must hold on to its minimum.
    const QSize minimum = area.size() + QSize(100, 50);
    form.setMinimumSize(minimum);
    form.setGeometry(area.x() - 100, area.y() - 50, minimum.width() + 500, minimum.height() + 400);
    if (shown) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    KeepFormOnScreen(form);

    QCOMPARE(form.size(), minimum);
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
    QCOMPARE(form.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
}

QTEST_MAIN(TestMonitors)
#include "tst_monitors.moc"
