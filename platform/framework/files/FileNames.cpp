// Paths as bytes.
#include "platform/framework/files/FileNames.h"

#include <QFile>
#include <filesystem>
#include <system_error>
#include <vector>

// Paths are handled as plain bytes, and the current folder is the one thing asked of the system.
// AfxFullPath splits at slashes, drops or resolves the dot parts and joins the rest again, so ".."
// after a symbolic link removes the link's name and does not follow it.
std::string AfxFullPath(const std::string& path) {
  std::string full = path;
  if (full.empty() || full.front() != '/') {
    std::error_code error;
    full = std::filesystem::current_path(error).native() + "/" + path;
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  // "/a//b/../c" leaves the parts a and c and gives "/a/c"; ".." at the root is dropped, so
  // "/../a" gives "/a".
  while (start <= full.size()) {
    std::size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    const std::string part = full.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string clean;
  for (const std::string& part : parts) clean += "/" + part;
  return clean.empty() ? "/" : clean;
}

std::string AfxFileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

QString AfxPathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string AfxPathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
