#pragma once

// The shared state of the program: values that several windows set and read, and the operations that
// work on them. One global object, resettable for tests with `Module1 = {}`.
struct Module1State {
};

extern Module1State Module1;
