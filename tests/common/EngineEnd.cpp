// Linked into every test program: the program ends as the terminal does, its web engine (when a
// page was shown) ended before main returns, so that none of its threads runs on while the
// libraries are torn down.
#include <gtest/gtest.h>

#include "platform/win/user/WebEngine.h"

namespace {
class CEngineEnd : public ::testing::Environment
{
public:
    void TearDown() override { TbEndWebEngine(); }
};

const auto* s_pEnd = ::testing::AddGlobalTestEnvironment(new CEngineEnd);
}  // namespace
