/* Gives three help context names the distinct numbers 1, 2 and 9. */
#define IDH_ONE 1
#define IDH_TWO 2
#define IDH_TOO 9
