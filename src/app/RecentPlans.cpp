#include "RecentPlans.h"

#include "support/IniFile.h"
#include "support/IniText.h"
#include "support/OutputFile.h"

namespace {
const QString RecentSection = QStringLiteral("RECENT");

QString fileKey(int number)
{
    return QStringLiteral("File%1").arg(number);
}
} // namespace

void RecentPlans::read(const IniText &settings)
{
    m_paths.clear();
    m_stored = false;
    for (int number = 1; number <= Count; ++number) {
        const std::optional<QString> path = settings.value(RecentSection, fileKey(number));
        m_stored = m_stored || path.has_value();
        // A NUL in a path could not be written back, and would fail every close.
        if (path && !path->isEmpty() && IniText::isStorable(*path)
            && !m_paths.contains(*path, FileNameCase))
            m_paths << *path;
    }
}

void RecentPlans::write(TIniFile &settings) const
{
    if (!m_stored && m_paths.isEmpty())
        return;
    for (int number = 1; number <= Count; ++number)
        settings.WriteString(RecentSection, fileKey(number), m_paths.value(number - 1));
}

void RecentPlans::add(const QString &path)
{
    remove(path);
    m_paths.prepend(path);
    while (m_paths.size() > Count)
        m_paths.removeLast();
}

void RecentPlans::remove(const QString &path)
{
    m_paths.removeIf(
        [&path](const QString &known) { return known.compare(path, FileNameCase) == 0; });
}
