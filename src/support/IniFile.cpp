#include "IniFile.h"

#include "support/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <memory>

namespace {
const QByteArray utf8Signature("\xEF\xBB\xBF");

// Duplicate keys are kept so that reading can take the first and writing keeps the rest.
std::unique_ptr<CSimpleIniA> emptyIni()
{
    auto ini = std::make_unique<CSimpleIniA>(false, true, false);
    ini->SetSpaces(false);
    return ini;
}

// The raw bytes of the file; false when it exists but cannot be read.
bool readBytes(const QString &fileName, QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// The first occurrence wins, as with the system's own profile functions.
bool firstValue(const CSimpleIniA &ini, const QByteArray &section, const QByteArray &key,
                QByteArray &value)
{
    CSimpleIniA::TNamesDepend values;
    if (!ini.GetAllValues(section.constData(), key.constData(), values) || values.empty())
        return false;
    const CSimpleIniA::Entry *first = &values.front();
    for (const CSimpleIniA::Entry &entry : values) {
        if (entry.nOrder < first->nOrder)
            first = &entry;
    }
    value = QByteArray(first->pItem);
    return true;
}

// A file its owner may not write is read-only for everyone: root would otherwise replace it,
// and the rename would do so even where writing into it is refused.
bool mayReplace(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return true;
    return info.isFile() && info.isWritable() && info.permission(QFile::WriteOwner);
}
} // namespace

TIniFile::TIniFile(const QString &fileName)
    : m_fileName(fileName)
{
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    static const QRegularExpression integer(QStringLiteral("^ *[+-]?[0-9]+ *$"));
    const QString text = ReadString(section, key, QString());
    if (!integer.match(text).hasMatch())
        return defaultValue;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

QString TIniFile::ReadString(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    QByteArray bytes;
    if (!readBytes(m_fileName, bytes))
        return defaultValue;
    auto ini = emptyIni();
    if (ini->LoadData(bytes.constData(), size_t(bytes.size())) < 0)
        return defaultValue;
    QByteArray value;
    if (!firstValue(*ini, section.toUtf8(), key.toUtf8(), value))
        return defaultValue;
    return QString::fromUtf8(value);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const SettingsWriteError failed(QStringLiteral("Unable to write to %1").arg(m_fileName));
    QByteArray bytes;
    if (!mayReplace(m_fileName) || !readBytes(m_fileName, bytes))
        throw failed;

    auto ini = emptyIni();
    if (ini->LoadData(bytes.constData(), size_t(bytes.size())) < 0)
        throw failed;
    if (ini->SetValue(section.toUtf8().constData(), key.toUtf8().constData(),
                      value.toUtf8().constData(), nullptr, true)
        < 0)
        throw failed;
    std::string text;
    if (ini->Save(text, bytes.startsWith(utf8Signature)) < 0)
        throw failed;

    // A crash or a full disk leaves the previous complete file behind. QSaveFile::commit()
    // misses a failure of its final buffer flush, so flush and check first.
    QSaveFile file(m_fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush()
        || file.error() != QFileDevice::NoError || !file.commit())
        throw failed;
}
