#ifndef PF_RECORDMANAGER_LEGACY_TESTING_SAMPLES_H_
#define PF_RECORDMANAGER_LEGACY_TESTING_SAMPLES_H_

#include <string>

namespace pf::recordmanager::legacy::testing {

// The folder of real files written by the DOS record manager, kept beside
// the source tree (PF_SOURCE_DIR/../shared/legacy-samples); empty when it
// is not there.
std::string samplesDir();

// The bytes of sample `name`; empty when it cannot be read.
std::string readSample(const std::string& name);

}  // namespace pf::recordmanager::legacy::testing

#endif  // PF_RECORDMANAGER_LEGACY_TESTING_SAMPLES_H_
