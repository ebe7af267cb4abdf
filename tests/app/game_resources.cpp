// The game's menu and dialog templates, handed to the layer before the first
// case, as the program's main does.
#include "app/resource_tables.h"
#include "platform/program.h"

#include <gtest/gtest.h>

namespace {

class ResourcesHandedOver : public ::testing::Environment {
    void SetUp() override { platform_setResources(gameResources); }
};
const ::testing::Environment* const resourcesHandedOver =
    ::testing::AddGlobalTestEnvironment(new ResourcesHandedOver);

}  // namespace
