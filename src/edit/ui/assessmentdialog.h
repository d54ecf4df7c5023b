// The annual assessment dialog: one group of results per year from the first assessed year to
// the current year, six to a row inside a scroll box; saving replaces the assessments of the
// years shown and writes the summary into the base record. It works on the current document.
#pragma once

#include <QDialog>

#include <vector>

class QButtonGroup;
class QGridLayout;
class QPushButton;
class QScrollArea;

namespace osmir {
class TCommonStru;
class TFieldInfo;
} // namespace osmir

namespace osmir::ui {

class TfrmKHJG : public QDialog {
    Q_OBJECT

public:
    explicit TfrmKHJG(QWidget* parent = nullptr);
    ~TfrmKHJG() override;
    TfrmKHJG(const TfrmKHJG&) = delete;
    TfrmKHJG& operator=(const TfrmKHJG&) = delete;

    // Prepare, then shows the dialog modally; true when the choices were saved. The field is not
    // used: the dialog always writes the summary field of the base record.
    bool Execute(TFieldInfo& field);
    // Execute up to the showing: the years up to the clock's current year and the stored
    // choices. What the stored results cannot be read as throws.
    void Prepare();

    void rzbtn1Click();
    void rzbtn2Click();
    // Escape and the window's close button close as "关闭(&Q)" does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGroups();
    void CatchWheel(QWidget& widget);

    QScrollArea* scrollBox_;
    QWidget* groupsPanel_;
    QGridLayout* groupsGrid_;
    QPushButton* rzbtn1_;
    QPushButton* rzbtn2_;

    TCommonStru* stru_ = nullptr;
    std::vector<int> years_;
    std::vector<QButtonGroup*> groups_;
    bool saved_ = false;
};

} // namespace osmir::ui
