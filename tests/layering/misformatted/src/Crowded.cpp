// Crowded on purpose: the format check must name this file.
int crowded( int a,int b ){return a+b;}
