"Carnet de comptes Velmora"
0
