"Carnet de comptes"
1
