/* Asks for a name, greets in red, waits for Enter, exits with status 3. */
#include <stdio.h>
#include <string.h>

int main(void)
{
    char name[64] = "";
    printf("Name? ");
    fflush(stdout);
    if (fgets(name, sizeof name, stdin))
        name[strcspn(name, "\n")] = '\0';
    printf("\033[31mHello, %s\033[0m\n", name);
    fflush(stdout);
    fgets(name, sizeof name, stdin);
    return 3;
}
