// What a record dialog's check refuses: the message shown and the control that gets the focus.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace osmir::edit {

struct TDialogRefusal {
    std::string message;
    std::string control; // the objectName of the control to focus
};

// The text a dialog's box shows, by the box's control name.
using TBoxText = std::function<std::string(std::string_view control)>;

// The caption of the dialogs' input errors.
inline constexpr std::string_view kInputErrorCaption = "错误提示";
// The question of a dialog closed with changes not saved.
inline constexpr std::string_view kChangedQuestion = "数据已经改变，是否保存？";

} // namespace osmir::edit
