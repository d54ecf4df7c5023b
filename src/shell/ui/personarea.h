// The client panel of the person-information area, pnlCenter: the organisation tree with the
// name search above it and the check box that includes subordinate organisations below it, and
// beside them the list of the persons of the selected organisation or of the last search.
#pragma once

#include "shell/personlisting.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace osmir {
class AppPaths;
class TdtmSQL;
class TNodeInfos;
} // namespace osmir

namespace osmir::ui {

// The two forms of the list's pop-up menu.
enum class TPersonForm { Appointment, Registration };

// How the program prints the forms; the area decides which persons.
struct TPersonPrinting {
    // Shows the form in the preview: without keys for the person loaded in the current
    // document, with keys for each of them, one page set per person, in one preview.
    std::function<void(TPersonForm form, const std::optional<std::vector<std::string>>& persons)>
        preview;
    // Renders the form of the persons into the (PDF) file.
    std::function<void(TPersonForm form, const std::vector<std::string>& persons,
                       const QString& file)>
        toFile;
};

class TframeTree;
class TPersonListModel;

class TPersonArea : public QWidget {
    Q_OBJECT

public:
    // The tree shows the organisation table "B01" of the program's code tables in the main
    // tree's mode, with its images from the program folder's Img/ (a missing picture: no
    // image). The data module must outlive the area.
    TPersonArea(TdtmSQL& dataModule, const AppPaths& paths, QWidget* parent = nullptr);
    ~TPersonArea() override;
    TPersonArea(const TPersonArea&) = delete;
    TPersonArea& operator=(const TPersonArea&) = delete;

    // The persons shown: entry i is row i of lvPerson.
    const TPersonListing& Listing() const { return listing_; }
    // The status bar's text for the listing: the selected organisation and the person count.
    const QString& StatusText() const { return statusText_; }

    // Selects the first organisation of the tree and lists its persons.
    void ShowFirstOrgPersons();
    // Lists the last listing again (after a person was edited or created); nothing before the
    // first listing.
    void RefreshPersons();
    // The keys of the selected persons in list order, each once.
    std::vector<std::string> SelectedPersonIds() const;
    // The first selected row, if any.
    std::optional<int> FirstSelectedIndex() const;
    // The code of the organisation selected in the tree, if any, and whether its listing
    // includes the subordinate organisations ("包含下级").
    std::optional<std::string> SelectedOrgCode() const;
    Subordinates SelectedSubordinates() const;
    // Asks whether to delete the selected persons and, on Yes, deletes them; the list is drawn
    // again either way. Nothing happens without a selection.
    void DeleteSelectedPersons();

    // Makes the pop-up menu's print items work through the program's printing.
    void SetPrinting(TPersonPrinting printing);
    // The form of the selected persons in the preview: one person is loaded into the current
    // document and printed from there, several are printed as a list. Nothing without a
    // selection.
    void PrintSelectedPersons(TPersonForm form);
    // Asks for a PDF file and renders the form of the selected persons into it.
    void PrintSelectedPersonsToFile(TPersonForm form);

    // What the main window's commands of this area ask for; the registration form answers
    // them.
    void RequestNewPerson();
    // Asks to open the first selected person; nothing without a selection.
    void RequestOpenSelectedPerson();

signals:
    void StatusTextChanged(const QString& text);
    void NewPersonRequested();
    // index: the row of PersonList whose person is to be opened.
    void OpenPersonRequested(int index);

private:
    QWidget* CreateLeftPanel();
    QTableView* CreatePersonList();
    void TreeSelectionChanged(const TNodeInfos* node);
    void OrgLinkClicked();
    void SearchByName();
    void ListOrganisation(const std::string& code);
    // Runs a listing and shows the result; a failing statement is reported and leaves the
    // list empty.
    void ListAndShow(const std::function<void()>& listing);
    void FillPersonList();
    void AddPrintItems();
    // Runs a print command, reporting a failure.
    void RunPrinting(const std::function<void()>& print);

    TdtmSQL& dataModule_;
    TPersonListing listing_;
    TPersonPrinting printing_;
    QString statusText_;
    // While the tree is led to a node whose persons its caller lists itself.
    bool listingOnTreeChange_ = true;

    QLineEdit* edtPsnName_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    TframeTree* frmtr1_ = nullptr;
    QCheckBox* cbOrgLink_ = nullptr;
    QTableView* lvPerson_ = nullptr;
    TPersonListModel* model_ = nullptr;
    QMenu* popupMenu_ = nullptr;
};

} // namespace osmir::ui
