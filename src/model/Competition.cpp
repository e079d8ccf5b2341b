/*
 * Sets up a new competition and decides which age class takes a participant. A participant without
 * an age class may first get one from sex and birth year; the age classes are then asked in list
 * order, and the first that accepts the participant takes ownership. Refused items are reported to
 * the user, but an age class is then dropped while a participant goes back to the caller.
 */
#include "model/Competition.h"

#include "foundation/Hooks.h"
#include "foundation/Text.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapArithmetic.h"

namespace vivure {

Competition::Competition() : SortedCollection<AgeClass>(50, 10) {
    SetTitle("Titel des Wettkampfes eingeben");
    SetKind(competition_kind::kIndividual);
    SetOrganiser("Veranstalter eingeben");
    SetHost("Ausrichter eingeben");
    SetDateText(CutText(vivure::DateText(), competition_layout::kTextRoom));
    SetLanesIndex(2);
    SetPoolLengthIndex(0);
    block_.SetInt16At(competition_layout::kCarriedSetting, 2);
    block_.SetByteAt(competition_layout::kCarriedFlag, 0);
}

int32_t Competition::TotalParticipants() const {
    int32_t total = 0;
    for (int i = 0; i < Count(); ++i) total = Add32(total, RawAt(i)->Count());
    return total;
}

// Null comes back both when the age class was taken and when it was refused, so a caller that must
// know the difference has to compare Count() before and after.
std::unique_ptr<AgeClass> Competition::Insert(std::unique_ptr<AgeClass> ageClass) {
    const int16_t before = Count();
    std::unique_ptr<AgeClass> rest = SortedInsert(std::move(ageClass));
    // An unchanged count together with a returned object means refusal. The name is read for the
    // message before reset() destroys the object.
    if (Count() == before && rest) {
        ReportMessage("Die Altersklasse " + rest->Name() +
                      " konnte nicht eingef\x81gt werden (sie existiert bereits).");
        rest.reset();
    }
    return rest;
}

void Competition::BirthYearShift(int16_t a, int16_t b) {
    for (int i = 0; i < Count(); ++i) RawAt(i)->ShiftAgeClassYears(a, b);
}

std::unique_ptr<Participant> Competition::AddParticipant(std::unique_ptr<Participant> participant) {
    if (participant->AgeClassName().empty() && IsIndividual() && !participant->BirthDateText().empty()) {
        // The "?" stays when no age class fits, and then also appears in the message below.
        participant->SetAgeClassName("?");
        // The year has two digits: a birth date ending in "98" gives 98, which fits an age class
        // of the same sex running from 95 to 99. Both bounds are inclusive and the first match
        // wins.
        const int16_t year = BirthYearOfParticipant(*participant);
        for (int i = 0; i < Count(); ++i) {
            const AgeClass& ageClass = *RawAt(i);
            if (ageClass.IsFemale() == participant->IsFemale() && ageClass.BirthYearFrom() <= year &&
                year <= ageClass.BirthYearTo()) {
                participant->SetAgeClassName(ageClass.Name());
                break;
            }
        }
    }
    for (int i = 0; i < Count(); ++i) {
        AgeClass& ageClass = *RawAt(i);
        // Ownership moves here, so the function must return at once; the participant pointer is
        // empty afterwards.
        if (ageClass.ParticipantBelongsTo(*participant)) return ageClass.InsertParticipant(std::move(participant));
    }
    std::string who = IsIndividual() ? participant->Name() + ", " + participant->FirstName() : participant->TeamName();
    ReportMessage(who + " (Altersklasse " + participant->AgeClassName() + ")" + " konnte nicht eingef\x81gt werden.");
    return participant;
}

}  // namespace vivure
