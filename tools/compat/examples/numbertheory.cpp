#include "../compat.hpp"
namespace compat {
ExampleList NumberTheoryExamples() { return {}; }
}  // namespace compat
