#include "../compat.hpp"
namespace compat {
ExampleList ArithExamples() { return {}; }
}  // namespace compat
