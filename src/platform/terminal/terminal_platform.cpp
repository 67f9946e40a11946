// Placeholder until the terminal platform lands.
