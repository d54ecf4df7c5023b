// The registration form's test fixture.
#include "registrationformfixture.h"

#include "datamodule/dtmsql.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "sqlite/sqlitetable.h"
#include "support/scratchdatabase.h"
#include "syntheticdata.h"

namespace osmir::test {

namespace {

synthetic::SyntheticOptions SmallSynthetic(int persons) {
    synthetic::SyntheticOptions options;
    // A fixed seed gives the same persons on each run, so a failing test can be repeated.
    options.seed = 7;
    options.persons = persons;
    options.units = 40;
    options.person.photoShare = 0.5;
    options.person.photoBytes = 2000;
    // The data is generated for the same day the fixture's clock is set to, so that its dates fit
    // the form's idea of today.
    options.person.today = kRegistrationToday;
    return options;
}

} // namespace

std::vector<std::string> PersonIds(TSQLiteDatabase& database) {
    std::vector<std::string> ids;
    // The fixed order makes front() the same person in each test.
    for (const auto cursor = database.Query("select A0000 from A01 order by A0000"); !cursor->Eof();
         cursor->MoveNext()) {
        ids.push_back(cursor->RawText(0));
    }
    return ids;
}

bool ScriptedCallbacks::AskYesNo(const edit::TFormPrompt& question) {
    return Answer(question) == edit::TFormAnswer::Yes;
}

edit::TFormAnswer ScriptedCallbacks::AskYesNoCancel(const edit::TFormPrompt& question) {
    return Answer(question);
}

edit::TFormAnswer ScriptedCallbacks::Answer(const edit::TFormPrompt& question) {
    questions.push_back(question);
    if (answers.empty()) {
        // ADD_FAILURE does not return, so an answer is still needed; Cancel is given.
        ADD_FAILURE() << "unscripted question: " << question.text;
        return edit::TFormAnswer::Cancel;
    }
    const edit::TFormAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

RegistrationForm::RegistrationForm(int persons) {
    // Comes first because the data, the model and the form are all created under this date.
    Clock::SetFixedToday(kRegistrationToday);
    {
        // The block ends the scratch database's life before the program model starts on the same
        // folder.
        const synthetic::SyntheticData data(SmallSynthetic(persons),
                                            folder.Paths().CodeTableFile());
        ScratchDatabase db(folder.Paths().DatabaseFile());
        synthetic::WriteSyntheticDatabase(data, db.Module(), CurrentPsnStru());
    }
    model = StartProgramModel(folder.Paths());
    // Needs the started model, which provides the data module and the code tables.
    form.emplace(folder.Paths(), dtmSQL(), CodeTables(), callbacks);
}

RegistrationForm::~RegistrationForm() {
    // The clock is shared by the whole test program and must not stay fixed for later tests.
    Clock::SetFixedToday(std::nullopt);
}

TSQLiteDatabase& RegistrationForm::Database() {
    return dtmSQL().Database();
}

} // namespace osmir::test
