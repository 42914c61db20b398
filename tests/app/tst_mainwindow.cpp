#include "PlanTexts.h"
#include "TestEnvironment.h"
#include "TestFiles.h"
#include "WindowDriver.h"
#include "app/ChannelGrid.h"
#include "app/uChProg.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
// Root may write into any folder: acts as user and group "nobody" for the guard's lifetime, so
// the permissions of a folder count as they do for a user.
class ScopedUnprivilegedUser
{
public:
    static constexpr uid_t Nobody = 65534;
    ScopedUnprivilegedUser()
    {
        if (geteuid() != 0)
            return;
        m_groups.resize(getgroups(0, nullptr));
        getgroups(int(m_groups.size()), m_groups.data());
        if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, 0) != 0
            || setresuid(Nobody, Nobody, 0) != 0)
            qFatal("could not act as user nobody");
        m_active = true;
    }
    ~ScopedUnprivilegedUser()
    {
        if (m_active
            && (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0
                || setgroups(m_groups.size(), m_groups.data()) != 0))
            qFatal("could not return to the root user");
    }
    ScopedUnprivilegedUser(const ScopedUnprivilegedUser &) = delete;
    ScopedUnprivilegedUser &operator=(const ScopedUnprivilegedUser &) = delete;

private:
    std::vector<gid_t> m_groups;
    bool m_active = false;
};
#endif
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void showsCaptionTabsAndWarning();
    void menuItems_data();
    void menuItems();
    void chooserMapsEntriesToPortNumbers();
    void logTrimming_data();
    void logTrimming();
    void logSplitsCrLfIntoLines();
    void logPaneKeepsNoUndoHistory();
    void statWithEmptyTextBlanksStatusLine();
    void windowKeepsMinimumOuterSize();
    void typedTextsStayUnchanged();
    void menuKeysFromEveryPlace_data();
    void menuKeysFromEveryPlace();
    void moveDownCarriesTextToLastRow();
    void saveThenOpenRoundTrip();
    void openStopsAtBadLineAndShowsError();
    void openRefusesWhatIsNotARegularFile();
    void saveOutcomes_data();
    void saveOutcomes();
    void cancelledDialogChangesNothing();
    void fileTypesShowTheirFiles_data();
    void fileTypesShowTheirFiles();
    void exitClosesAndWritesSettings();

private:
    ChannelGrid *grid() const { return m_form->findChild<ChannelGrid *>(QStringLiteral("Grid")); }
    QPlainTextEdit *logPane() const
    {
        return m_form->findChild<QPlainTextEdit *>(QStringLiteral("LogMemo"));
    }
    QAction *action(const char *name) const
    {
        return m_form->findChild<QAction *>(QLatin1String(name));
    }
    void typeIntoChannel(int channel, const QString &text);
    void setTexts(const QStringList &texts);
    QStringList texts() const;
    void chooseFileInNextDialog(const QString &path);

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<TQuorvelRadioFreqForm> m_form;
    QString m_warning;
};

void TestMainWindow::initTestCase()
{
#ifdef Q_OS_UNIX
    // As the program does: past the file size limit a write fails instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void TestMainWindow::init()
{
    m_home = std::make_unique<TemporaryHome>();
    m_form = std::make_unique<TQuorvelRadioFreqForm>();
    m_warning = showAndDismissWarning(*m_form);
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestMainWindow::cleanup()
{
    discardModalHandlers();
    m_form.reset();
    m_home.reset();
}

void TestMainWindow::typeIntoChannel(int channel, const QString &text)
{
    grid()->setCurrentChannel(channel);
    auto *editor = qobject_cast<QLineEdit *>(grid()->indexWidget(grid()->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over from the event loop.
    QTRY_COMPARE(grid()->channelText(channel), text);
}

void TestMainWindow::setTexts(const QStringList &values)
{
    grid()->setTexts(channelTextsOf(values));
}

QStringList TestMainWindow::texts() const
{
    return listOf(grid()->texts());
}

void TestMainWindow::chooseFileInNextDialog(const QString &path)
{
    handleNextModal([path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        chooseFile(*dialog, path);
    });
}

void TestMainWindow::showsCaptionTabsAndWarning()
{
    QCOMPARE(m_form->windowTitle(),
             QStringLiteral("Quorvel+ GPS Radio Frequency Programmer (Ver: 2015.1.7.1014)"));
    QCOMPARE(m_warning,
             QStringLiteral("WARNING! If the GPS receiver you are programming includes a "
                            "transmitter, you must only program frequencies that the user has "
                            "legal authorization to broadcast on."));
    QCOMPARE(statusText(*m_form), QStringLiteral("Ready..."));
    auto *tabs = m_form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Frequency"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Log"));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Channel"));
    QCOMPARE(grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Frequency"));
    QCOMPARE(grid()->item(0, 0)->text(), QStringLiteral(" CH 00"));
    QCOMPARE(grid()->item(15, 0)->text(), QStringLiteral(" CH 15"));
    QCOMPARE(grid()->currentChannel(), 0);
    const QStringList log = logPane()->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(log.size(), 1);
    QVERIFY(log.first().startsWith(QStringLiteral("Reading configuration from ")));
    QVERIFY(log.first().endsWith(QStringLiteral("Settings.ini")));
}

void TestMainWindow::menuItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");

    QTest::newRow("open") << "Open1"
                          << "&Open..." << QKeySequence(QStringLiteral("Ctrl+O"));
    QTest::newRow("save") << "Save1"
                          << "&Save" << QKeySequence(QStringLiteral("Ctrl+S"));
    QTest::newRow("exit") << "Exit1"
                          << "E&xit" << QKeySequence(QStringLiteral("Alt+X"));
    QTest::newRow("move up") << "MoveUp1"
                             << "Move &Up" << QKeySequence(QStringLiteral("F2"));
    QTest::newRow("move down") << "MoveDown1"
                               << "Move &Down" << QKeySequence(QStringLiteral("F3"));
    QTest::newRow("clear all") << "ClearAll1"
                               << "&Clear All" << QKeySequence(QStringLiteral("Alt+C"));
    QTest::newRow("insert line") << "InsertLine1"
                                 << "&Insert Line" << QKeySequence(QStringLiteral("Ctrl+Ins"));
    QTest::newRow("delete line") << "DeleteLine1"
                                 << "D&elete Line" << QKeySequence(QStringLiteral("Ctrl+Del"));
    QTest::newRow("usa standard") << "USAStandard1"
                                  << "&USA Standard" << QKeySequence(QStringLiteral("Alt+U"));
    QTest::newRow("upload") << "Upload1"
                            << "&Upload" << QKeySequence(QStringLiteral("Ctrl+U"));
    QTest::newRow("download") << "Download1"
                              << "&Download" << QKeySequence(QStringLiteral("Ctrl+D"));
}

void TestMainWindow::menuItems()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    auto *item = m_form->findChild<QAction *>(name);
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), shortcut);
}

void TestMainWindow::chooserMapsEntriesToPortNumbers()
{
    auto *chooser = m_form->findChild<QComboBox *>(QStringLiteral("cbCOM"));
    QCOMPARE(chooser->count(), 64);
    QCOMPARE(chooser->itemText(0), QStringLiteral("COM 1"));
    QCOMPARE(chooser->itemText(63), QStringLiteral("COM 64"));
    QVERIFY(!chooser->isEditable());
    QCOMPARE(m_form->selectedPortNumber(), 1); // the default when no settings exist
    chooser->setCurrentIndex(2);
    QCOMPARE(m_form->selectedPortNumber(), 3);
    chooser->setCurrentIndex(63);
    QCOMPARE(m_form->selectedPortNumber(), 64);
    chooser->setCurrentIndex(-1);
    QCOMPARE(m_form->selectedPortNumber(), 0);
}

void TestMainWindow::logTrimming_data()
{
    QTest::addColumn<QList<int>>("batches"); // lines given to each call of Log
    QTest::addColumn<int>("linesAfter");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("250 plus one is not trimmed") << QList<int> {250, 1} << 251 << "line 1";
    QTest::newRow("251 plus one keeps the 225 newest") << QList<int> {251, 1} << 226 << "line 27";
    QTest::newRow("250 plus twenty lines is not trimmed")
        << QList<int> {250, 20} << 270 << "line 1";
    QTest::newRow("270 plus one trims before appending")
        << QList<int> {250, 20, 1} << 226 << "line 46";
}

void TestMainWindow::logTrimming()
{
    QFETCH(QList<int>, batches);
    QFETCH(int, linesAfter);
    QFETCH(QString, firstLine);

    logPane()->clear();
    int next = 1;
    for (const int size : batches) {
        QStringList batch;
        for (int line = 0; line < size; ++line)
            batch << QStringLiteral("line %1").arg(next++);
        m_form->Log(batch.join(QStringLiteral("\r\n")));
    }
    const QStringList lines = logPane()->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), linesAfter);
    QCOMPARE(lines.first(), firstLine);
    QCOMPARE(lines.last(), QStringLiteral("line %1").arg(next - 1));
}

void TestMainWindow::logSplitsCrLfIntoLines()
{
    logPane()->clear();
    m_form->Log(QStringLiteral("one\r\ntwo"));
    m_form->Log(QString());
    QCOMPARE(logPane()->toPlainText(), QStringLiteral("one\ntwo\n"));
}

void TestMainWindow::logPaneKeepsNoUndoHistory()
{
    logPane()->clear();
    for (int line = 1; line <= 252; ++line)
        m_form->Log(QStringLiteral("line %1").arg(line));
    QCOMPARE(logPane()->document()->firstBlock().text(), QStringLiteral("line 27"));
    QVERIFY(!logPane()->document()->isUndoAvailable());

    m_form->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    logPane()->setFocus();
    QTest::keySequence(logPane(), QKeySequence::Undo);
    QCOMPARE(logPane()->document()->firstBlock().text(), QStringLiteral("line 27"));
    QCOMPARE(logPane()->document()->blockCount(), 226);
}

void TestMainWindow::statWithEmptyTextBlanksStatusLine()
{
    m_form->Stat(QStringLiteral("something"));
    QCOMPARE(statusText(*m_form), QStringLiteral("something"));
    m_form->Stat(QString());
    QCOMPARE(statusText(*m_form), QString());
}

void TestMainWindow::windowKeepsMinimumOuterSize()
{
    m_form->resize(100, 100);
    QTRY_VERIFY(m_form->frameGeometry().width() >= 535);
    QVERIFY(m_form->frameGeometry().height() >= 435);
    m_form->resize(2000, 1500);
    QCOMPARE(m_form->width(), 2000); // no upper limit
}

void TestMainWindow::typedTextsStayUnchanged()
{
    typeIntoChannel(2, QStringLiteral("462.5 MHz"));
    typeIntoChannel(3, QStringLiteral("rubbish"));
    QCOMPARE(grid()->channelText(2), QStringLiteral("462.5 MHz"));
    QCOMPARE(grid()->channelText(3), QStringLiteral("rubbish"));
}

namespace {
// xdotool's name of a key sequence: "Ctrl+Ins" is "ctrl+Insert", "Alt+X" is "alt+x".
QString xdotoolKeys(const QKeySequence &keys)
{
    QStringList parts = keys.toString(QKeySequence::PortableText).split(QLatin1Char('+'));
    QString &key = parts.last();
    if (key == QStringLiteral("Ins"))
        key = QStringLiteral("Insert");
    else if (key == QStringLiteral("Del"))
        key = QStringLiteral("Delete");
    else if (key.size() == 1)
        key = key.toLower();
    for (int i = 0; i < parts.size() - 1; ++i)
        parts[i] = parts.at(i).toLower();
    return parts.join(QLatin1Char('+'));
}
} // namespace

void TestMainWindow::menuKeysFromEveryPlace_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("currentAfter");
    // What else shows that the command ran: "dialog: <title>", "status: <text>" or "closed".
    QTest::addColumn<QString>("seen");

    auto padded = [](QStringList list) {
        while (list.size() < ChannelCount)
            list << QString();
        return list;
    };
    const QStringList abc = padded({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const QStringList usa
        = QStringLiteral("461.0250,461.0250,461.0750,461.1000,461.150,462.1250,462.3750,"
                         "462.4000,464.5000,464.5500,464.6000,464.6250,464.6500,464.7000,"
                         "464.7250,464.7500")
              .split(QLatin1Char(','));
    struct Command
    {
        const char *name;
        QKeySequence keys;
        int current;
        QStringList expected;
        int currentAfter;
        QString seen;
    };
    const Command commands[] = {
        {"open", QKeySequence(Qt::CTRL | Qt::Key_O), 0, abc, 0,
         QStringLiteral("dialog: Open From Frequency List File")},
        {"save", QKeySequence(Qt::CTRL | Qt::Key_S), 0, abc, 0,
         QStringLiteral("dialog: Save to Frequency List File")},
        {"exit", QKeySequence(Qt::ALT | Qt::Key_X), 0, abc, 0, QStringLiteral("closed")},
        {"move up", QKeySequence(Qt::Key_F2), 2,
         padded({QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b")}), 1, QString()},
        {"move down", QKeySequence(Qt::Key_F3), 0,
         padded({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}), 1, QString()},
        {"clear all", QKeySequence(Qt::ALT | Qt::Key_C), 1, padded({}), 1, QString()},
        {"insert line", QKeySequence(Qt::CTRL | Qt::Key_Insert), 1,
         padded({QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("c")}), 1,
         QString()},
        {"delete line", QKeySequence(Qt::CTRL | Qt::Key_Delete), 0,
         padded({QStringLiteral("b"), QStringLiteral("c")}), 0, QString()},
        {"usa standard", QKeySequence(Qt::ALT | Qt::Key_U), 5, usa, 5, QString()},
        {"upload", QKeySequence(Qt::CTRL | Qt::Key_U), 0, abc, 0,
         QStringLiteral(
             "status: ERROR! No valid frequency in the table: nothing was uploaded to GPS!")},
        {"download", QKeySequence(Qt::CTRL | Qt::Key_D), 0, abc, 0,
         QStringLiteral("status: ERROR! Unable to download frequencies from GPS!")},
    };
    for (const QString &place :
         {QStringLiteral("cell editor"), QStringLiteral("table"), QStringLiteral("log pane")}) {
        for (const Command &command : commands) {
            QTest::addRow("%s from the %s", command.name, qPrintable(place))
                << place << command.keys << command.current << command.expected
                << command.currentAfter << command.seen;
        }
    }
}

void TestMainWindow::menuKeysFromEveryPlace()
{
    QFETCH(QString, place);
    QFETCH(QKeySequence, keys);
    QFETCH(int, current);
    QFETCH(QStringList, expected);
    QFETCH(int, currentAfter);
    QFETCH(QString, seen);

    // Under X11 the keys go through the X server as a user's would, with X11's key bindings
    // in the editors; elsewhere Qt Test delivers them.
    const bool realKeys = QGuiApplication::platformName() == QStringLiteral("xcb");
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (realKeys) {
        QVERIFY2(!xdotool.isEmpty(), "xdotool is needed to send real key events");
        if (place == QStringLiteral("table"))
            QSKIP("the table hands the focus to its cell editor at once");
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    m_form->findChild<QComboBox *>(QStringLiteral("cbCOM"))->setCurrentIndex(-1); // no port
    setTexts({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    grid()->setCurrentChannel(current);
    QWidget *target = QApplication::focusWidget();
    if (place == QStringLiteral("table")) {
        target = grid();
    } else if (place == QStringLiteral("log pane")) {
        m_form->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        logPane()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), logPane());
        target = logPane();
    } else {
        QVERIFY(qobject_cast<QLineEdit *>(target));
    }

    QString dialogTitle;
    if (seen.startsWith(QStringLiteral("dialog: "))) {
        handleNextModal([&dialogTitle](QWidget *modal) {
            dialogTitle = modal->windowTitle();
            qobject_cast<QDialog *>(modal)->reject();
        });
    }
    if (realKeys) {
        QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("key"), xdotoolKeys(keys)}), 0);
    } else {
        QTest::keySequence(target, keys);
    }

    if (seen == QStringLiteral("closed")) {
        QTRY_VERIFY(!m_form->isVisible());
        QVERIFY(QFileInfo::exists(m_home->settingsFile()));
    } else if (seen.startsWith(QStringLiteral("dialog: "))) {
        QTRY_COMPARE(dialogTitle, seen.mid(8));
    } else if (seen.startsWith(QStringLiteral("status: "))) {
        QTRY_COMPARE(statusText(*m_form), seen.mid(8));
    } else {
        QTRY_COMPARE(texts(), expected);
    }
    QCOMPARE(texts(), expected);
    QCOMPARE(grid()->currentChannel(), currentAfter);
    QCOMPARE(grid()->item(0, 0)->text(), QStringLiteral(" CH 00"));
}

void TestMainWindow::moveDownCarriesTextToLastRow()
{
    setTexts({QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("2")});
    grid()->setCurrentChannel(0);
    for (int press = 0; press < 20; ++press)
        action("MoveDown1")->trigger();
    QStringList expected = {QStringLiteral("1"), QStringLiteral("2")};
    while (expected.size() < ChannelCount - 1)
        expected << QString();
    expected << QStringLiteral("x");
    QCOMPARE(texts(), expected);
    QCOMPARE(grid()->currentChannel(), 15);
}

void TestMainWindow::saveThenOpenRoundTrip()
{
    const QString path = m_home->path() + QStringLiteral("/plan.frq");
    action("USAStandard1")->trigger();
    chooseFileInNextDialog(path);
    action("Save1")->trigger();
    QCOMPARE(statusText(*m_form),
             QStringLiteral("Frequency list saved to ") + QDir::toNativeSeparators(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines.at(4), QByteArray("4 461.1500\r"));

    action("ClearAll1")->trigger();
    chooseFileInNextDialog(path);
    action("Open1")->trigger();
    QCOMPARE(statusText(*m_form),
             QStringLiteral("Frequencies read from file ") + QDir::toNativeSeparators(path));
    QCOMPARE(grid()->channelText(0), QStringLiteral("461.0250"));
    QCOMPARE(grid()->channelText(4), QStringLiteral("461.1500"));
    QCOMPARE(grid()->channelText(15), QStringLiteral("464.7500"));
    QCOMPARE(m_form->SettingsFN, QDir::toNativeSeparators(path));
}

void TestMainWindow::openStopsAtBadLineAndShowsError()
{
    const QString path = m_home->path() + QStringLiteral("/bad.frq");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("462\r\nabc\r\n463\r\n");
    file.close();
    setTexts({QStringLiteral("old 0"), QStringLiteral("old 1")});

    QString error;
    handleNextModal([&error, path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        handleNextModal([&error](QWidget *box) {
            error = qobject_cast<QMessageBox *>(box)->text();
            qobject_cast<QMessageBox *>(box)->accept();
        });
        chooseFile(*dialog, path);
    });
    action("Open1")->trigger();
    QCOMPARE(error, QStringLiteral("'abc' is not a valid floating point value"));
    QCOMPARE(grid()->channelText(0), QStringLiteral("462.0000"));
    QCOMPARE(grid()->channelText(1), QStringLiteral("old 1"));
    QCOMPARE(statusText(*m_form),
             QStringLiteral("Read frequencies from ") + QDir::toNativeSeparators(path));
}

void TestMainWindow::openRefusesWhatIsNotARegularFile()
{
#ifndef Q_OS_UNIX
    QSKIP("FIFOs are a Unix thing");
#else
    const QString path = m_home->path() + QStringLiteral("/list.frq");
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    setTexts({QStringLiteral("old 0")});

    QString error;
    handleNextModal([&error, path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        handleNextModal([&error](QWidget *box) {
            error = qobject_cast<QMessageBox *>(box)->text();
            qobject_cast<QMessageBox *>(box)->accept();
        });
        chooseFile(*dialog, path);
    });
    action("Open1")->trigger();
    QCOMPARE(error, QDir::toNativeSeparators(path) + QStringLiteral(" is not a regular file"));
    QCOMPARE(grid()->channelText(0), QStringLiteral("old 0"));
#endif
}

void TestMainWindow::saveOutcomes_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<int>("sizeLimit"); // bytes, 0 for none
    QTest::addColumn<QString>("error");

    QTest::newRow("file size limit: the old list stays")
        << true << 64 << QStringLiteral("File too large");
    QTest::newRow("read-only folder, writable file: written in place") << false << 0 << QString();
    QTest::newRow("read-only folder and file size limit: the old bytes are written back")
        << false << 64 << QStringLiteral("File too large");
}

void TestMainWindow::saveOutcomes()
{
#ifndef Q_OS_UNIX
    QSKIP("needs Unix file permissions and file size limits");
#else
    QFETCH(bool, folderWritable);
    QFETCH(int, sizeLimit);
    QFETCH(QString, error);

    const QString folder = m_home->path() + QStringLiteral("/shared");
    const QString path = folder + QStringLiteral("/plan.frq");
    const QByteArray previous("0 461.0250\r\n");
    QVERIFY(QDir().mkpath(folder));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(previous);
    file.close();
    const auto folderPermissions = QFile::permissions(folder);
    if (!folderWritable) {
#ifdef Q_OS_LINUX
        if (geteuid() == 0) {
            // The file handed to the user; the folder the user may only read.
            QVERIFY(chown(QFile::encodeName(path).constData(), ScopedUnprivilegedUser::Nobody,
                          ScopedUnprivilegedUser::Nobody)
                    == 0);
            QVERIFY(QFile::setPermissions(m_home->path(),
                                          QFile::permissions(m_home->path()) | QFileDevice::ExeOther
                                              | QFileDevice::ReadOther));
        }
#else
        if (geteuid() == 0)
            QSKIP("root may write into any folder");
#endif
        QVERIFY(QFile::setPermissions(folder,
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther));
    }
    action("USAStandard1")->trigger();
    m_form->Stat(QStringLiteral("before"));

    QString shown;
    handleNextModal([&shown, path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        handleNextModal([&shown](QWidget *box) {
            shown = qobject_cast<QMessageBox *>(box)->text();
            qobject_cast<QMessageBox *>(box)->accept();
        });
        chooseFile(*dialog, path);
    });
    {
#ifdef Q_OS_LINUX
        std::optional<ScopedUnprivilegedUser> user;
        if (!folderWritable)
            user.emplace();
#endif
        const ScopedFileSizeLimit limit(sizeLimit > 0 ? rlim_t(sizeLimit) : RLIM_INFINITY);
        QVERIFY(limit.isActive());
        action("Save1")->trigger();
    }
    QVERIFY(QFile::setPermissions(folder, folderPermissions));

    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    if (error.isEmpty()) {
        QCOMPARE(shown, QString());
        QCOMPARE(statusText(*m_form),
                 QStringLiteral("Frequency list saved to ") + QDir::toNativeSeparators(path));
        QCOMPARE(written.count('\n'), ChannelCount);
        QVERIFY(written.startsWith("0 461.0250\r\n1 461.0250\r\n"));
    } else {
        QCOMPARE(shown,
                 QStringLiteral("Cannot write frequency list file \"%1\": %2")
                     .arg(QDir::toNativeSeparators(path), error));
        QCOMPARE(statusText(*m_form), QStringLiteral("before"));
        QCOMPARE(written, previous);
    }
    // Nothing but the list is left in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList {QStringLiteral("plan.frq")});
#endif
}

void TestMainWindow::cancelledDialogChangesNothing()
{
    m_form->Stat(QStringLiteral("before"));
    const QString before = m_form->SettingsFN;
    handleNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    action("Open1")->trigger();
    handleNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    action("Save1")->trigger();
    QCOMPARE(statusText(*m_form), QStringLiteral("before"));
    QCOMPARE(m_form->SettingsFN, before);
}

void TestMainWindow::fileTypesShowTheirFiles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("frequency files")
        << 0 << QStringLiteral("Frequency Files (*.frq)") << QStringList {QStringLiteral("d.frq")};
    QTest::newRow("text files despite the commas in the caption")
        << 1 << QStringLiteral("Text Files (*.txt, *.prn, *.csv)")
        << QStringList {QStringLiteral("a.txt"), QStringLiteral("b.prn"), QStringLiteral("c.csv")};
    QTest::newRow("all files, also those without an extension")
        << 2 << QStringLiteral("All Files (*.*)")
        << QStringList {QStringLiteral("a.txt"), QStringLiteral("b.prn"),
                        QStringLiteral("c.csv"), QStringLiteral("d.frq"),
                        QStringLiteral("e.doc"), QStringLiteral("no-extension")};
}

void TestMainWindow::fileTypesShowTheirFiles()
{
    QFETCH(int, type);
    QFETCH(QString, caption);
    QFETCH(QStringList, shown);

    const QString folder = m_home->path() + QStringLiteral("/lists");
    QVERIFY(QDir().mkpath(folder));
    for (const char *name : {"a.txt", "b.prn", "c.csv", "d.frq", "e.doc", "no-extension"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    m_form->SettingsFN = folder + QStringLiteral("/d.frq");
    QStringList listed;
    QString listedCaption;
    handleNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        // As a user picks it: the combo box reports the activation.
        types->setCurrentIndex(type);
        Q_EMIT types->activated(type);
        listedCaption = types->currentText();
        auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), shown.size());
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            listed << list->model()->index(row, 0, list->rootIndex()).data().toString();
        dialog->reject();
    });
    action("Open1")->trigger();
    QCOMPARE(listedCaption, caption);
    listed.sort();
    shown.sort();
    QCOMPARE(listed, shown);
}

void TestMainWindow::exitClosesAndWritesSettings()
{
    action("Exit1")->trigger();
    QVERIFY(!m_form->isVisible());
    QFile settings(m_home->settingsFile());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray content = settings.readAll();
    QVERIFY(content.indexOf("[FORM]") >= 0);
    QVERIFY(content.indexOf("[FORM]") < content.indexOf("[OPTIONS]"));
    QVERIFY(content.contains("COMPort=1"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
