#include "../compat.hpp"
namespace compat {
ExampleList ElementaryExamples() { return {}; }
}  // namespace compat
