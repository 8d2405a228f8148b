#include "../compat.hpp"
namespace compat {
ExampleList ComplexExamples() { return {}; }
}  // namespace compat
