/* A small program to try the debugger on: step through it, watch the
   inventory change, set a breakpoint in restock(). */
#include <stdio.h>
#include <string.h>

#define ITEM_COUNT 5

struct item {
    char name[16];
    int quantity;
    double price;
};

/* With the default minimum of 5, only pears (3) and plums (0) fall short. The starting worth is
   14.75. */
struct item inventory[ITEM_COUNT] = {
    {"apples", 12, 0.40},
    {"pears", 3, 0.55},
    {"plums", 0, 0.25},
    {"cherries", 40, 0.05},
    {"figs", 7, 0.90},
};

/* Global, so it starts at 0 and sums the units added by every restock call. */
int restocked_total;

static double item_value(const struct item *it)
{
    return it->quantity * it->price;
}

static int restock(struct item *it, int minimum)
{
    int added = 0;
    /* Only items below the minimum change; a larger stock adds 0. */
    if (it->quantity < minimum) {
        added = minimum - it->quantity;
        it->quantity = minimum;
    }
    restocked_total += added;
    return added;
}

static double total_value(void)
{
    double total = 0.0;
    for (int i = 0; i < ITEM_COUNT; i++)
        total += item_value(&inventory[i]);
    return total;
}

int main(void)
{
    char answer[32] = "";
    int minimum = 5;

    printf("Inventory worth %.2f\n", total_value());
    printf("Minimum stock per item? ");
    fflush(stdout);
    /* An empty line, end of input or text without a number keeps the minimum at 5. */
    if (fgets(answer, sizeof answer, stdin) != NULL && answer[0] != '\n')
        sscanf(answer, "%d", &minimum);

    for (int i = 0; i < ITEM_COUNT; i++) {
        int added = restock(&inventory[i], minimum);
        if (added > 0)
            printf("  %-10s +%d\n", inventory[i].name, added);
    }
    /* restocked_total counts units, not items: with minimum 5 it is 2 pears plus 5 plums, 7 in
       all, and the worth rises to 17.10. */
    printf("Restocked %d items, inventory now worth %.2f\n", restocked_total, total_value());
    return 0;
}
