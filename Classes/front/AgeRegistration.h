#pragma once

#include "eng/base/Ref.h"

#include <string>

// One age registration with the service behind the overlay; a failure offers to send the same
// birth date and flag again, after its popup has gone. The last one started stays alive for that.
class AgeRegistration : public eng::Ref {
public:
    static void start(const std::string& birthDate, bool minor);
    void run();

private:
    AgeRegistration(std::string birthDate, bool minor);
    ~AgeRegistration() override;

    std::string birthDate_; // personal data: never logged
    bool minor_;
};
