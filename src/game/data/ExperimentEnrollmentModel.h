#pragma once
/// ExperimentEnrollmentModel: one A/B enrollment. A player is enrolled when the record is valid and
/// its cohort is exactly "enabled".
#include <cstdint>
#include <string>

#include "framework/reflection/Record.h"

namespace zb {

struct ExperimentEnrollmentModel {
    static constexpr const char* kTypeName = "ExperimentEnrollmentModel";
    std::string id;
    std::string player_id;
    std::string experiment;
    std::string cohort;
    float random = 0;
    float allocation = 0;
    int32_t valid = 0; ///< non-zero: valid

    template <class V>
    static void Describe(V& v)
    {
        v("id", &ExperimentEnrollmentModel::id);
        v("player_id", &ExperimentEnrollmentModel::player_id);
        v("experiment", &ExperimentEnrollmentModel::experiment);
        v("cohort", &ExperimentEnrollmentModel::cohort);
        v("random", &ExperimentEnrollmentModel::random);
        v("allocation", &ExperimentEnrollmentModel::allocation);
        v("valid", &ExperimentEnrollmentModel::valid);
    }
};

} // namespace zb
