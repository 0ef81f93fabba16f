#pragma once
/// Assets: the data files the game ships (tables, texts, tunes). They are found beside the program
/// (../../assets from build/<preset>/), or in the source tree the program was built from.
#include <filesystem>
#include <stdexcept>
#include <string>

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

} // namespace Assets
} // namespace zb
