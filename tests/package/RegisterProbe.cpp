// Register functions in the namespaces of made-up units, for the test that checks
// RegisterEntryName against this compiler's real export names.

namespace Quorvel_probe {
void Register() {}
}

namespace Vcl {
namespace Forms {
void Register() {}
}
}

namespace Twice {
namespace Twice {
void Register() {}
}
}
