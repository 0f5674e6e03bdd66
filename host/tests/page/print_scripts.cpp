// Prints the page scripts so the JavaScript tests can run them: the bridge
// script (with the token "test-token" for the origin "app://localhost"), a
// NUL byte, the click script.
#include "bridge/ipc_script.hpp"
#include "opener/click_script.hpp"

#include <iostream>

int main() {
    std::cout << veltrium::bridge::ipc_script("test-token", "app://localhost") << '\0' << veltrium::opener::click_interception_script();
    return 0;
}
