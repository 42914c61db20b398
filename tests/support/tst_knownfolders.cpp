/*
 * Asks for the local application data and documents folders by CSIDL number, and checks that two
 * other numbers give an empty string. A slot ending in _data fills the rows and the slot named
 * before the suffix runs once per row. The folder tests set up a TemporaryHome before the lookup,
 * because the expected paths are built below it.
 */
#include "TestEnvironment.h"
#include "support/uKnownFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

class TestKnownFolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foldersEndInTheSeparator_data();
    void foldersEndInTheSeparator();
    void foldersLieInTheUsersHome_data();
    void foldersLieInTheUsersHome();
    void unknownFolderIsEmpty_data();
    void unknownFolderIsEmpty();
};

namespace {
// The two numbers with a function of their own go through it, so comparing the result with
// GetSpecialFolder(csidl) checks one entry point against the other.
QString folderOf(int csidl)
{
    switch (csidl) {
    case CsidlLocalAppData:
        return GetAppDataFolder();
    case CsidlPersonal:
        return GetMyDocumentsFolder();
    }
    return GetSpecialFolder(csidl);
}
} // namespace

void TestKnownFolders::foldersEndInTheSeparator_data()
{
    QTest::addColumn<int>("csidl");
    QTest::newRow("local application data") << CsidlLocalAppData;
    QTest::newRow("documents") << CsidlPersonal;
}

void TestKnownFolders::foldersEndInTheSeparator()
{
    QFETCH(int, csidl);
    const TemporaryHome home(TemporaryHome::Folders::System);
    QVERIFY(home.isValid());
    const QString folder = folderOf(csidl);
    QVERIFY(!folder.isEmpty());
    QVERIFY2(folder.endsWith(QDir::separator()), qPrintable(folder));
    // toNativeSeparators leaves a path alone when it already uses native separators throughout, so
    // a mixed path fails here.
    QCOMPARE(folder, QDir::toNativeSeparators(folder));
    QCOMPARE(GetSpecialFolder(csidl), folder);
}

void TestKnownFolders::foldersLieInTheUsersHome_data()
{
    QTest::addColumn<int>("csidl");
    QTest::addColumn<QString>("belowHome");
    QTest::newRow("local application data") << CsidlLocalAppData << QStringLiteral(".local/share");
    QTest::newRow("documents") << CsidlPersonal << QStringLiteral("Documents");
}

void TestKnownFolders::foldersLieInTheUsersHome()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
    QSKIP("the folders follow HOME and the XDG variables only on Unix desktops");
#endif
    QFETCH(int, csidl);
    QFETCH(QString, belowHome);
    const TemporaryHome home(TemporaryHome::Folders::System);
    QVERIFY(home.isValid());
    const QString folder = folderOf(csidl);
    // For the documents row this is the home path, a slash, "Documents" and one closing separator.
    QCOMPARE(folder,
             QDir::toNativeSeparators(home.path() + QLatin1Char('/') + belowHome)
                 + QDir::separator());
    // Asking for a folder does not create it.
    QVERIFY(!QFileInfo::exists(folder));
}

void TestKnownFolders::unknownFolderIsEmpty_data()
{
    QTest::addColumn<int>("csidl");
    QTest::newRow("negative") << -1;
    QTest::newRow("not a folder the program uses") << 9999;
}

void TestKnownFolders::unknownFolderIsEmpty()
{
    QFETCH(int, csidl);
    QCOMPARE(GetSpecialFolder(csidl), QString());
}

QTEST_GUILESS_MAIN(TestKnownFolders)
#include "tst_knownfolders.moc"
