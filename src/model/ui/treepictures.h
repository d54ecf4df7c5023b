// The pictures of the organisation trees, read from the program folder's Img/, for the tree
// frames of the windows that show organisations.
#pragma once

#include "model/ui/codetreemodel.h"

#include <filesystem>
#include <string>
#include <vector>

namespace osmir::ui {

inline constexpr const char* kTreeUnitPicture = "tree_unit.png";
inline constexpr const char* kTreeUnitSelectedPicture = "tree_unit_selected.png";
inline constexpr const char* kTreeGroupPicture = "tree_group.png";
inline constexpr const char* kTreeGroupSelectedPicture = "tree_group_selected.png";

// The image provider of a window's image list: image index i is the picture files[i] of the
// folder. An index outside the list, an empty name, or a missing or unreadable picture gives no
// image.
TCodeTreeModel::TImageProvider TreePicturesFrom(const std::filesystem::path& imageDir,
                                                std::vector<std::string> files);

// The image list of the trees that show organisations by type: a unit 0 and a group 1, each
// selected 2 more.
TCodeTreeModel::TImageProvider OrgTreePictures(const std::filesystem::path& imageDir);

} // namespace osmir::ui
