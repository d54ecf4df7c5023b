// The registration window's strip of record dialogs.
#include "edit/ui/recordeditorstrip.h"

#include "base/ui/coretext.h"
#include "edit/cellindex.h"
#include "edit/registrationsheet.h"
#include "edit/sheet.h"
#include "model/factory.h"
#include "model/fieldinfo.h"
#include "model/ui/buttonedit.h"
#include "model/ui/editlink.h"

#include <QGridLayout>
#include <QLabel>

#include <array>
#include <string>

namespace osmir::ui {

namespace {

// Builds a two-row strip of labelled button edits from one table. Each entry names a field, and
// the edit's object name is derived from it, which is how Edit finds the control again later. The
// constructor creates the edits, binds them and then enables those whose dialog the registry
// knows, so the dialogs must be registered before the strip is built. ShowSheetTexts afterwards
// copies the cell texts of the sheet into the edits.
struct TStripEdit {
    std::string_view field;
    const char16_t* label;
    int row;
    // Counted in edits, not in grid columns; the constructor doubles it.
    int column;
    int span; // columns of edits the edit takes
};

// Two rows: the post text wide beside the title and the party, then the educations, the
// degrees, the rewards and the assessments.
constexpr std::array<TStripEdit, 9> kStripEdits = {{
    {"A0192", u"工作单位及职务(&1)", 0, 0, 4},
    {"A0196", u"专业技术职务(&6)", 0, 4, 1},
    {"RDSJ", u"入党时间(&7)", 0, 5, 1},
    {"QRZXL", u"全日制学历(&2)", 1, 0, 1},
    {"QRZXW", u"全日制学位(&3)", 1, 1, 1},
    {"ZZXL", u"在职学历(&4)", 1, 2, 1},
    {"ZZXW", u"在职学位(&5)", 1, 3, 1},
    {"JCQK", u"奖惩情况(&8)", 1, 4, 1},
    {"NDKHJG", u"年度考核结果(&9)", 1, 5, 1},
}};

QString ControlName(std::string_view field) {
    return QStringLiteral("btn_") + ToQt(field);
}

} // namespace

const std::vector<std::string_view>& TRecordEditorStrip::Fields() {
    // Built once, on the first call. The views point at the string literals of the table, so they
    // stay valid for the whole run.
    static const std::vector<std::string_view> fields = [] {
        std::vector<std::string_view> names;
        names.reserve(kStripEdits.size());
        for (const TStripEdit& edit : kStripEdits) {
            names.push_back(edit.field);
        }
        return names;
    }();
    return fields;
}

TRecordEditorStrip::TRecordEditorStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlRecords"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 0, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    for (const TStripEdit& entry : kStripEdits) {
        auto* label = new QLabel(QString::fromUtf16(entry.label), this);
        auto* edit = new TButtonEdit(this);
        edit->setObjectName(ControlName(entry.field));
        edit->setMinimumWidth(110);
        // The buddy makes the label's mnemonic, such as Alt+1, move the focus to the edit.
        label->setBuddy(edit);
        // Label and edit take two grid columns per edit column.
        grid->addWidget(label, entry.row, entry.column * 2, Qt::AlignRight);
        // A0192 has column 0 and span 4: its label is in grid column 0 and its edit covers 4 * 2 -
        // 1 = 7 columns, 1 to 7, which leaves column 8 for the label of A0196.
        grid->addWidget(edit, entry.row, entry.column * 2 + 1, 1, entry.span * 2 - 1);
    }
    // The odd columns 1 to 11 hold the edits and share the spare width; the label columns keep
    // their natural width.
    for (int column = 1; column < static_cast<int>(2 * 6); column += 2) {
        grid->setColumnStretch(column, 1);
    }
    TEditLink::BindControls(*this);
    // A dialog that is not registered (yet) is not offered.
    const TFactory& factory = EditorFactory();
    for (const TStripEdit& entry : kStripEdits) {
        TButtonEdit* edit = Edit(entry.field);
        const TFieldInfo* field = TEditLink::BoundField(*edit);
        const bool registered =
            field != nullptr && factory.FindEditor(field->GetEditorClass()) != nullptr;
        // An edit without a bound field is treated like one without a dialog: no button, and
        // disabled.
        edit->SetButtonVisible(registered);
        edit->setEnabled(registered);
    }
}

TRecordEditorStrip::~TRecordEditorStrip() {
    // The edits still exist here, because the QWidget base destroys its children only after this
    // body.
    TEditLink::UnbindControls(*this);
}

TButtonEdit* TRecordEditorStrip::Edit(std::string_view field) const {
    // Null for a field that is not in the table.
    return findChild<TButtonEdit*>(ControlName(field));
}

void TRecordEditorStrip::ShowSheetTexts(edit::TRegistrationSheet& form) const {
    for (const TStripEdit& entry : kStripEdits) {
        const auto cell = form.Index().Find(entry.field);
        // A field without a cell in the sheet gives an empty text, which also wipes what the edit
        // showed before.
        const std::string text =
            cell ? form.Sheet().GetCellDisplayText(cell->col, cell->row) : std::string();
        Edit(entry.field)->setText(ToQt(text));
        // setText leaves the cursor at the end, so a long text would otherwise show its tail.
        Edit(entry.field)->setCursorPosition(0);
    }
}

} // namespace osmir::ui
