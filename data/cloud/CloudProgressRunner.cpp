/*
 * Holds one replaceable runner and forwards operations to it; RunCloudProgress tests it first
 * because calling an empty std::function throws std::bad_function_call.
 */
#include "data/cloud/CloudProgressRunner.h"

#include <utility>

namespace {

CloudProgressRunner& Runner()
{
    static CloudProgressRunner runner;
    return runner;
}

} // namespace

void SetCloudProgressRunner(CloudProgressRunner runner)
{
    Runner() = std::move(runner);
}

int RunCloudProgress(CloudProgressOperation operation, void* argument, const CString& title)
{
    const CloudProgressRunner& runner = Runner();
    return runner ? runner(operation, argument, title) : 0;
}
