// Replaced by the level controller.
