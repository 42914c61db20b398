#include "TestEnvironment.h"
#include "TestFiles.h"
#include "WindowDriver.h"
#include "app/uChProg.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// The start-up and shut-down sequences against a settings file in a temporary home.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstStartCreatesFolderAndDefaults();
    void restartRestoresStoredValues();
    void comPortValues_data();
    void comPortValues();
    void emptySettingsFileNameStaysEmpty();
    void smallStoredSizeComesBackAsMinimum();
    void positionFarOffScreenIsBroughtBack();
    void unknownSectionsSurviveClose();
    void garbageSettingsStartWithDefaults();
    void readOnlySettingsFileReportsAndKeepsBytes();
    void settingsFifoStartsWithDefaultsAndSaysWhy();

private:
    void writeSettings(const QByteArray &content);
    QByteArray settingsContent() const;
    void start();
    QComboBox *chooser() const { return m_form->findChild<QComboBox *>(QStringLiteral("cbCOM")); }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<TQuorvelRadioFreqForm> m_form;
};

void TestStartup::init()
{
    m_home = std::make_unique<TemporaryHome>();
}

void TestStartup::cleanup()
{
    discardModalHandlers();
    m_form.reset();
    m_home.reset();
}

void TestStartup::writeSettings(const QByteArray &content)
{
    QVERIFY(m_home->writeSettings(content));
}

QByteArray TestStartup::settingsContent() const
{
    return readFileBytes(m_home->settingsFile());
}

void TestStartup::start()
{
    m_form = std::make_unique<TQuorvelRadioFreqForm>();
    showAndDismissWarning(*m_form);
}

void TestStartup::firstStartCreatesFolderAndDefaults()
{
    start();
    QVERIFY(QFileInfo(QFileInfo(m_home->settingsFile()).absolutePath()).isDir());
    QCOMPARE(m_form->ChProgINIFilename, m_home->settingsFile());
    QCOMPARE(logPane(*m_form)->toPlainText(),
             QStringLiteral("Reading configuration from ") + m_home->settingsFile());
    QCOMPARE(chooser()->currentText(), QStringLiteral("COM 1"));
    QCOMPARE(m_form->SettingsFN,
             QDir::toNativeSeparators(m_home->path()
                                      + QStringLiteral("/Documents/QuorvelRadioFreq.frq")));

    m_form->close();
    QStringList keys;
    for (const QByteArray &line : settingsContent().split('\n')) {
        if (!line.trimmed().isEmpty())
            keys << QString::fromUtf8(line.trimmed().split('=').first());
    }
    QCOMPARE(
        keys,
        QStringList({QStringLiteral("[FORM]"), QStringLiteral("Left"), QStringLiteral("Top"),
                     QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("[OPTIONS]"),
                     QStringLiteral("COMPort"), QStringLiteral("SettingsFN")}));
}

void TestStartup::restartRestoresStoredValues()
{
    writeSettings("[FORM]\r\nLeft=30\r\nTop=40\r\nWidth=600\r\nHeight=500\r\n"
                  "[OPTIONS]\r\nCOMPort=3\r\nSettingsFN=/plans/coast.frq\r\n");
    start();
    QCOMPARE(m_form->frameGeometry(), QRect(30, 40, 600, 500));
    QCOMPARE(m_form->selectedPortNumber(), 3);
    QCOMPARE(m_form->SettingsFN, QStringLiteral("/plans/coast.frq"));

    m_form->close();
    const QByteArray content = settingsContent();
    QVERIFY(content.contains("Left=30"));
    QVERIFY(content.contains("Width=600"));
    QVERIFY(content.contains("COMPort=3"));
    QVERIFY(content.contains("SettingsFN=/plans/coast.frq"));
}

void TestStartup::comPortValues_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("zero chooses nothing")
        << QByteArray("0") << QString() << QByteArray("COMPort=0");
    QTest::newRow("65 chooses nothing") << QByteArray("65") << QString() << QByteArray("COMPort=0");
    QTest::newRow("negative chooses nothing")
        << QByteArray("-3") << QString() << QByteArray("COMPort=0");
    QTest::newRow("64 is the last entry")
        << QByteArray("64") << QStringLiteral("COM 64") << QByteArray("COMPort=64");
    QTest::newRow("not a number chooses COM 1")
        << QByteArray("abc") << QStringLiteral("COM 1") << QByteArray("COMPort=1");
}

void TestStartup::comPortValues()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    QFETCH(QByteArray, written);
    writeSettings("[OPTIONS]\nCOMPort=" + stored + "\n");
    start();
    QCOMPARE(chooser()->currentText(), shown);
    m_form->close();
    QVERIFY2(settingsContent().contains(written), settingsContent().constData());
}

void TestStartup::emptySettingsFileNameStaysEmpty()
{
    writeSettings("[OPTIONS]\nSettingsFN=\n");
    start();
    QCOMPARE(m_form->SettingsFN, QString());
}

void TestStartup::smallStoredSizeComesBackAsMinimum()
{
    writeSettings("[FORM]\nWidth=100\nHeight=100\n");
    start();
    QCOMPARE(m_form->frameGeometry().width(), 535);
    QCOMPARE(m_form->frameGeometry().height(), 435);
}

void TestStartup::positionFarOffScreenIsBroughtBack()
{
    writeSettings("[FORM]\nLeft=-5000\nTop=9000\n");
    start();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(area.contains(m_form->frameGeometry().topLeft()));
}

void TestStartup::unknownSectionsSurviveClose()
{
    writeSettings("[PORTS]\nCOM3=/dev/ttyACM0\n[OPTIONS]\nCOMPort=3\n");
    start();
    m_form->close();
    const QByteArray content = settingsContent();
    QVERIFY(content.startsWith("[PORTS]"));
    QVERIFY(content.contains("COM3=/dev/ttyACM0"));
    QVERIFY(content.contains("[FORM]"));
}

void TestStartup::garbageSettingsStartWithDefaults()
{
    writeSettings(QByteArray("\xEF\xBB\xBF\x00\x01garbage\n[FORM\n=\nLeft\n", 24)
                  + QByteArray(70000, 'x') + "\n[OPTIONS]\nCOMPort=2\nCOMPort=5\n");
    start();
    QVERIFY(m_form->isVisible());
    m_form->close();
    QVERIFY(settingsContent().contains("[FORM]"));
}

void TestStartup::readOnlySettingsFileReportsAndKeepsBytes()
{
    const QByteArray original("[OPTIONS]\nCOMPort=7\n");
    writeSettings(original);
    QFile::setPermissions(m_home->settingsFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    start();
    const QString error = messageBoxTextOf([this] { m_form->close(); });
    QCOMPARE(error, QStringLiteral("Unable to write to ") + m_home->settingsFile());
    QVERIFY(!m_form->isVisible());
    QCOMPARE(settingsContent(), original);
}

void TestStartup::settingsFifoStartsWithDefaultsAndSaysWhy()
{
#ifndef Q_OS_UNIX
    QSKIP("FIFOs need Unix");
#else
    const QString path = m_home->settingsFile();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    start();
    QCOMPARE(chooser()->currentText(), QStringLiteral("COM 1"));
    QCOMPARE(logPane(*m_form)->toPlainText(),
             QStringLiteral("Reading configuration from ") + path + u'\n' + path
                 + QStringLiteral(" is not a regular file"));
    const QString error = messageBoxTextOf([this] { m_form->close(); });
    QCOMPARE(error, QStringLiteral("Unable to write to ") + path);
#endif
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
