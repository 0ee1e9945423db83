#include "app/App.h"

#include <cstdio>

namespace dm {
int runApp(int, char**) {
    std::puts("drenmoor");
    return 0;
}
}  // namespace dm
