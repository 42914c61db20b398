/*
 * Tests how a file is replaced by new contents: retrying while another program holds it, and
 * writing through writeOutputFile into new files, links, devices and places that must be refused.
 * The retry tests use a counting function instead of a real file. The output tests build the
 * situation in a temporary folder, write, and then check the message, the bytes and the names in
 * the folder, so that damage to the old file or a forgotten temporary file shows.
 */
#include "TestFiles.h"
#include "support/Errors.h"
#include "support/FileReplace.h"
#include "support/OutputFile.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

class TestFileReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void triesUntilTheFileIsFree_data();
    void triesUntilTheFileIsFree();
    void aFailureThatIsNoHoldEndsAtOnce();
    void outputFiles_data();
    void outputFiles();
    void outputIntoADeviceIsWrittenDirectly();
    void failedOutputKeepsTheOldFile();
};

void TestFileReplace::triesUntilTheFileIsFree_data()
{
    QTest::addColumn<int>("heldFor"); // attempts refused before the file is free
    QTest::addColumn<int>("attempts");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("calls");

    QTest::newRow("free at once") << 0 << 5 << true << 1;
    QTest::newRow("held for two tries") << 2 << 5 << true << 3;
    // With four refusals the fifth call succeeds, and five attempts just allow it. One more
    // refusal would use up the attempts.
    QTest::newRow("free on the last try") << 4 << 5 << true << 5;
    QTest::newRow("held longer than the tries") << 9 << 5 << false << 5;
    QTest::newRow("one try only") << 1 << 1 << false << 1;
}

void TestFileReplace::triesUntilTheFileIsFree()
{
    QFETCH(int, heldFor);
    QFETCH(int, attempts);
    QFETCH(bool, replaced);
    QFETCH(int, calls);

    int called = 0;
    // Returning false means the file is still held and asks for another try. With heldFor 2, calls
    // 1 and 2 give false, and call 3 gives true because 3 > 2.
    const bool result = retryFileReplace([&] { return ++called > heldFor; }, attempts, 0);
    QCOMPARE(result, replaced);
    QCOMPARE(called, calls);
}

void TestFileReplace::aFailureThatIsNoHoldEndsAtOnce()
{
    int called = 0;
    // An exception stands for a failure that waiting cannot cure. It must pass through to the
    // caller, so one of the five attempts is used and not all of them.
    QVERIFY_THROWS_EXCEPTION(InputOutputError,
                             retryFileReplace(
                                 [&]() -> bool {
                                     ++called;
                                     throw InputOutputError(QStringLiteral("x"));
                                 },
                                 5, 0));
    QCOMPARE(called, 1);
}

void TestFileReplace::outputFiles_data()
{
    // What is at the path before ("file", "link", "folder", "read-only", "nothing"), where the
    // output goes, and what the error says, empty when written.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("problem");

    QTest::newRow("a new file") << "nothing"
                                << "out.frq" << QString();
    QTest::newRow("a file, replaced") << "file"
                                      << "out.frq" << QString();
    QTest::newRow("a link: its target replaced, the link kept") << "link"
                                                                << "link.frq" << QString();
    QTest::newRow("a folder") << "folder"
                              << "out.frq"
                              << "it is a folder";
    QTest::newRow("a read-only file") << "read-only"
                                      << "out.frq"
                                      << "the file is read-only";
    QTest::newRow("a link to a read-only file") << "link to read-only"
                                                << "link.frq"
                                                << "the file is read-only";
    // The folder's full path is known only when the test runs, so {missing} is a placeholder that
    // outputFiles() fills in.
    QTest::newRow("a missing folder") << "nothing"
                                      << "missing/out.frq"
                                      << "the folder {missing} does not exist";
    QTest::newRow("a socket") << "socket"
                              << "out.frq"
                              << "it is not a regular file";
}

void TestFileReplace::outputFiles()
{
    QFETCH(QString, before);
    QFETCH(QString, path);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.frq"));
    const QString given = dir.filePath(path);
    // Matched by its beginning, so "link to read-only" counts as a link here and also meets the
    // read-only conditions below: its target is written, made read-only and then linked.
    const bool link = before.startsWith(QStringLiteral("link"));
#ifndef Q_OS_UNIX
    if (link)
        QSKIP("QFile::link makes a shortcut here, not a symbolic link");
#endif
    if (link || before.contains(QStringLiteral("file"))
        || before.contains(QStringLiteral("read-only")))
        QVERIFY(writeFileBytes(target, "old"));
    // Permissions change only after the file has its bytes, since it could not be written to
    // afterwards.
    if (before.contains(QStringLiteral("read-only")))
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    if (link)
        QVERIFY(QFile::link(target, given));
    if (before == QStringLiteral("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out.frq")));
    if (before == QStringLiteral("socket")) {
#ifdef Q_OS_UNIX
        const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(target);
        // A socket address holds its path in an array of fixed size, and the closing NUL needs a
        // place in it too, so a name of exactly that size is already too long.
        if (name.size() >= qsizetype(sizeof address.sun_path))
            QSKIP("the temporary folder's path is too long for a socket");
        qstrcpy(address.sun_path, name.constData());
        QCOMPARE(bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        // Closing the descriptor leaves the socket's name in the folder, which is all this case
        // needs.
        close(listening);
#else
        QSKIP("needs Unix sockets");
#endif
    }
    const QByteArray previous = readFileBytes(target);
    problem.replace(QStringLiteral("{missing}"),
                    QDir::toNativeSeparators(dir.filePath(QStringLiteral("missing"))));

    QString message;
    try {
        writeOutputFile(given, "new", QStringLiteral("test file"));
    } catch (const InputOutputError &error) {
        message = error.message();
    }
    if (problem.isEmpty()) {
        QCOMPARE(message, QString());
        // Read from the target and not from the given path: for a link this shows that the new
        // bytes went to the file it points to.
        QCOMPARE(readFileBytes(target), QByteArray("new"));
    } else {
        QCOMPARE(message,
                 QStringLiteral("Cannot create test file \"%1\": %2")
                     .arg(QDir::toNativeSeparators(given), problem));
        QCOMPARE(readFileBytes(target), previous);
    }
    // A rename onto the link itself would have left a regular file in its place.
    QCOMPARE(QFileInfo(given).isSymLink(), link);
    // No temporary file is left beside it.
    QStringList expected {QStringLiteral("out.frq")};
    // For a link the folder holds two names, and link.frq sorts before out.frq. A path with a
    // slash names something in a subfolder, so it is no entry here.
    if (given != target && !path.contains(QLatin1Char('/')))
        expected.prepend(path);
    if (before == QStringLiteral("nothing") && !problem.isEmpty())
        expected.clear();
    // Hidden shows temporary files whose names begin with a dot, and System is what makes QDir
    // list a socket.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             expected);
}

void TestFileReplace::outputIntoADeviceIsWrittenDirectly()
{
#ifndef Q_OS_UNIX
    QSKIP("needs /dev/null");
#else
    // As root a rename would replace the system's /dev/null with a file.
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("null"));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), link));
    // The device is given once by its own name and once through a link; both must resolve to the
    // device and be opened directly.
    for (const QString &path : {QStringLiteral("/dev/null"), link}) {
        const OutputTarget target = outputTarget(path);
        QCOMPARE(target.kind, OutputTarget::Direct);
        QCOMPARE(target.path, QStringLiteral("/dev/null"));
        writeOutputFile(path, "new", QStringLiteral("test file"));
    }
    struct stat status = {};
    QCOMPARE(::stat("/dev/null", &status), 0);
    // Still a character device, so the writes went into it and put no file in its place.
    QVERIFY(S_ISCHR(status.st_mode));
    QVERIFY(QFileInfo(link).isSymLink());

    // A FIFO that nobody reads from is refused at once instead of waiting for a reader.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString message;
    try {
        writeOutputFile(fifo, "new", QStringLiteral("test file"));
    } catch (const InputOutputError &error) {
        message = error.message();
    }
    QCOMPARE(message,
             QStringLiteral("Cannot create test file \"%1\": no program reads from it")
                 .arg(QDir::toNativeSeparators(fifo)));
    QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    // The refusal must leave the FIFO itself where it was.
    QVERIFY(S_ISFIFO(status.st_mode));
#ifdef Q_OS_LINUX
    // The process's own open files, whatever the shell made of them (a pipe, a terminal, a file).
    for (const char *path : {"/dev/stdout", "/dev/fd/2", "/proc/self/fd/1"})
        QCOMPARE(outputTarget(QLatin1String(path)).kind, OutputTarget::Direct);
#endif
#endif
}

void TestFileReplace::failedOutputKeepsTheOldFile()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.pdf"));
    // The limit of 64 bytes below is less than both the old 100 bytes and the new 1,000, so the
    // new contents cannot be written in full anywhere.
    const QByteArray old(100, 'o');
    QVERIFY(writeFileBytes(path, old));
    QString message;
    {
        // The limit lasts only to the end of this block and so covers the write but not the
        // checks.
        const ScopedFileSizeLimit limit(64);
        QVERIFY(limit.isActive());
        try {
            writeOutputFile(path, QByteArray(1000, 'n'), QStringLiteral("channel card"));
        } catch (const InputOutputError &error) {
            message = error.message();
        }
    }
    QCOMPARE(message,
             QStringLiteral("Cannot write channel card \"%1\": File too large")
                 .arg(QDir::toNativeSeparators(path)));
    QCOMPARE(readFileBytes(path), old);
    // The half-written copy must be gone as well as the old file kept.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList {QStringLiteral("card.pdf")});
#endif
}

QTEST_GUILESS_MAIN(TestFileReplace)
#include "tst_filereplace.moc"
