// INI profile: tolerant reading, whole-file atomic writing.
#include "platform/framework/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdlib>

namespace {

// Treats the INI file as an ordered list of sections and caches nothing: each lookup parses the
// file again, and WriteSection parses it, changes one section and writes the whole back. The new
// file is built from the parsed sections alone, so comments and blank lines are not carried over.
// Names are compared without case but written back as they were spelled.
bool SameName(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// A profile larger than this is not one we wrote; it reads as empty.
constexpr qint64 kMaxProfileBytes = 1 << 20;

}  // namespace

CProfile::CProfile(std::string fileName) : m_fileName(std::move(fileName)) {}

std::string CProfile::Path() const {
  QString dir = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative value is ignored, so the path does not depend on the current directory.
  if (dir.isEmpty() || !QDir::isAbsolutePath(dir)) dir = QDir::homePath() + "/.config";
  return (dir + "/" + QString::fromStdString(m_fileName)).toStdString();
}

std::vector<CProfile::Section> CProfile::Read() const {
  std::vector<Section> sections;
  QFile file(QString::fromStdString(Path()));
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxProfileBytes) return sections;
  const QByteArray data = file.readAll();
  for (const QByteArray& raw : data.split('\n')) {
    QByteArray line = raw;
    if (line.endsWith('\r')) line.chop(1);
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';')) continue;
    if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
      // A repeated header starts another Section here; the callers deal with the duplicates.
      sections.push_back({trimmed.mid(1, trimmed.size() - 2).trimmed().toStdString(), {}});
      continue;
    }
    const int eq = line.indexOf('=');
    // eq is -1 without '=' and 0 with nothing before it. An entry ahead of the first header has no
    // section to join.
    if (eq <= 0 || sections.empty() || line.contains('\0')) continue;
    const std::string key = line.left(eq).trimmed().toStdString();
    if (key.empty()) continue;
    // Splits at the first '=' and trims only the key: "File1 = a=b" gives key "File1" and value "
    // a=b", leading blank included.
    sections.back().entries.emplace_back(key, line.mid(eq + 1).toStdString());
  }
  return sections;
}

std::string CProfile::GetString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
  for (const Section& s : Read()) {
    if (!SameName(s.name, section)) continue;
    for (const auto& [k, v] : s.entries) {
      // The first match wins. A key absent from one section is still looked for in later sections
      // of the same name.
      if (SameName(k, key)) return v;
    }
  }
  return fallback;
}

bool CProfile::WriteSection(const std::string& section,
                            const std::vector<std::pair<std::string, std::string>>& entries) const {
  std::vector<Section> sections = Read();
  bool replaced = false;
  // The first section of this name takes the new entries and keeps its place; later duplicates are
  // erased. With no entries, all of them go.
  for (auto it = sections.begin(); it != sections.end();) {
    if (SameName(it->name, section)) {
      if (!replaced && !entries.empty()) {
        it->entries = entries;
        replaced = true;
        ++it;
      } else {
        it = sections.erase(it);
      }
    } else {
      ++it;
    }
  }
  if (!replaced && !entries.empty()) sections.push_back({section, entries});
  const QString path = QString::fromStdString(Path());
  // QSaveFile does not create directories, so a first run without a configuration folder needs
  // this.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray out;
  for (const Section& s : sections) {
    out += '[' + QByteArray::fromStdString(s.name) + "]\n";
    for (const auto& [k, v] : s.entries) {
      out += QByteArray::fromStdString(k) + '=' + QByteArray::fromStdString(v) + '\n';
    }
  }
  file.write(out);
  // Also false if the write before it failed; the existing file then stays as it was.
  return file.commit();
}
