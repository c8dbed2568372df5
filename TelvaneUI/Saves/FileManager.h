#pragma once

#include <string>

namespace telvane {

// The desktop's file manager: a file or folder shown selected in its folder
// (the freedesktop FileManager1 service), or a folder opened (xdg-open).
namespace FileManager {

// Without the service, the item's folder opens instead.
void showItem(const std::string& path);
void openFolder(const std::string& path);

}  // namespace FileManager

}  // namespace telvane
