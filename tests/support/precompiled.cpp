// Compiles the precompiled header of a tests/ folder; holds no code of its own.
