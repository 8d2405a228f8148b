#include "../compat.hpp"
namespace compat {
ExampleList StatisticsExamples() { return {}; }
}  // namespace compat
