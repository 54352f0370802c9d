// Greyscale post-process of the interface model view.
// float _LuminosityAmount: 0 full colour, 1 full grey.
