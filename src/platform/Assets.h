#pragma once
/// Assets: the data files the game ships (tables, texts, tunes). They are found beside the program
/// (../../assets from build/<preset>/), or in the source tree the program was built from.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zb {

/// An asset that is missing or cannot be read; the message names it.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Assets {

/// Sets the folder explicitly (tests, tools); empty returns to the default search.
void SetRoot(std::filesystem::path root);
std::filesystem::path Root();
/// The whole file at `relative` below the root; throws AssetError.
std::string ReadText(const std::string& relative);
/// The files directly in the folder `relative` below the root that end in `extension`, as paths
/// relative to the root, in name order; throws AssetError when the folder is missing.
std::vector<std::string> List(const std::string& relative, const std::string& extension);

} // namespace Assets
} // namespace zb
