// SPDX-License-Identifier: GPL-2.0-or-later
// The registry of a Wine prefix as Wine keeps it on disk: the text files system.reg
// (HKEY_LOCAL_MACHINE) and user.reg (HKEY_CURRENT_USER), read for the text values of a few keys.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::importer {

class WineRegistryFile {
 public:
  // The text values (REG_SZ and REG_EXPAND_SZ, as written) of the keys `keys` ("Software\Lockheed
  // Martin\Prepar3D v5", any case) in `file`. Throws
  // ImportError naming the file and its line where the file is no registry file of Wine, cannot be
  // read, or a line of one of those keys is cut off.
  static WineRegistryFile Read(const std::filesystem::path& file,
                               const std::vector<std::string>& keys);

  // The value `name` of `key`, in UTF-8; nothing where it is not there or holds no text.
  std::optional<std::string> Value(std::string_view key, std::string_view name) const;

 private:
  // Lower-case key, lower-case value name ("" for the key's default value), value.
  std::map<std::string, std::map<std::string, std::string>> m_values;
};

}  // namespace quorvel::importer
